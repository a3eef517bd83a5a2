// The English pot of paint.
#include "toys/Paint/PaintPot.h"

const char* const kBrushName = "Paint Brush";
const char* const kOwnModulePath = "\\Resource\\Plunx\\Dyepail.toy";
