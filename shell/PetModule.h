#pragma once
// The application module: owns the two root sprites of the playpen (the desktop and the
// put-away space, which take every other sprite with them) and runs one frame of the stage.
// InitEngine and ShutdownEngine make and delete the engine's global objects around it.

#include "engine/XStruct.h"

class PetModule {
public:
    PetModule();
    virtual ~PetModule();
    PetModule(const PetModule&) = delete;
    PetModule& operator=(const PetModule&) = delete;

    int InitPetModule();
    // One frame for the shell's frame reason; a numbered error other than a missing frame
    // data file goes on to the caller.
    int DoDrawFrame();
    // Destroys every sprite marked for deletion, from the front of the stage back.
    void DeleteMarkedSprites();

    // Exported for the modules; there is no module-side object.
    static PetModule* GetPetModule() { return nullptr; }

private:
    void OrdinaryFrame();
    // Error 7 in a frame: the pet whose frame data is missing leaves play.
    void AbsorbMissingFrameData();

    XTRect<int> itsScreenRect; // theScreenRect: the stage rectangle the screen port was made for
};

// The module while the program runs (made and destroyed by the entry).
extern PetModule* g_PetModule;
// The stage rectangle the screen port was last made for; the frame keeps it equal to the
// shell's stage rectangle.
extern XTRect<int> theScreenRect;

// In the adoption centre the candidates are drawn after its pet door, which they walk out of.
class XStage;
void DrawPetsAfterAdoptionDoor(XStage& stage);

int InitEngine();
void ShutdownEngine();
