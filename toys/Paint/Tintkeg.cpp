// The French pot of paint.
#include "toys/Paint/PaintPot.h"

const char* const kBrushName = "Pinceau";
const char* const kOwnModulePath = "\\Resource\\Plunx\\Tintkeg.toy";
