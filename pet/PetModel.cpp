// The pet's model texts: the breed's model, its young form, and the working model blended
// from the two by the pet's age.

#include "pet/PetSprite.h"

#include "creature/Cordix.h"
#include "creature/XGloobs.h"
#include "engine/CShlGlobals.h"
#include "engine/XPath.h"

#include <string>

namespace {

// The seed that chooses the breed model's markings. The shell's record of an adopted pet
// is read here because the pet's own copy is filled only after its model is loaded.
unsigned ModelSeed(PetSprite& pet) {
    if (g_ShlGlobals && g_ShlGlobals->shellMode == ShellMode::Adoption)
        return pet.adoptionModelSeed;
    const int index = pet.GetMyAdoptedPetIndex(true);
    if (g_ShlGlobals && index >= 0 && index < static_cast<int>(g_ShlGlobals->adoptedInfo.size()))
        return g_ShlGlobals->adoptedInfo[static_cast<size_t>(index)].modelSeed;
    return pet.kiboInfo.modelSeed;
}

// The young model lies in the breed model's folder when its path has one.
std::string YoungModelPath(const char* breedPath, const char* young) {
    std::string path = breedPath ? breedPath : "";
    const size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos)
        return young;
    return path.substr(0, slash + 1) + young;
}

} // namespace

void PetSprite::LoadCordixFileStuff(std::unique_ptr<Cordix>& blend, std::unique_ptr<Cordix>& breed,
                                    std::unique_ptr<Cordix>& young, const char* path) {
    XGloobs* gloobs = GetGloobs();
    if (!breed) {
        breed = std::make_unique<Cordix>(GetLibraryList());
        breed->LoadCordixFile(path, gloobs, ModelSeed(*this));
    }
    if (!young) {
        young = std::make_unique<Cordix>(GetLibraryList());
        if (const char* name = breed->Look().littleOnePath; name[0])
            young->LoadCordixFile(YoungModelPath(path, name).c_str(), gloobs, breed->GetRandSeed());
    }
    if (!blend)
        blend = std::make_unique<Cordix>(GetLibraryList());
    UpdateCordixFileStuff(blend.get(), breed.get(), young.get());
    if (const char* sounds = blend->Growth().soundsPath; sounds[0])
        XSoundInit(sounds);
}

void PetSprite::UpdateCordixFileStuff(Cordix* working, Cordix* breed, Cordix* young) {
    if (!working || !breed || !young)
        return;
    const int age = drives[kDriveAge].GetVal();
    XGloobs* gloobs = GetGloobs();
    // A rebuilt model starts from the blend's own colours; the pet's paint goes back on.
    if (gloobs && gloobs->GetMainCordix() == working && working->IsLoaded())
        gloobs->SaveChangedColors(kiboInfo.colors);
    working->Average(*breed, *young, 100 - age);
    if (!gloobs || gloobs->GetMainCordix() != working)
        return;
    gloobs->ReloadCordixFile(working);
    gloobs->LoadChangedColors(kiboInfo.colors);
    const CordixExtensions& sizes = working->Growth().extensions;
    for (BallState* pose : {&GetCurBallState(), &GetNextBallState()}) {
        pose->masterScale = sizes.defaultScales[0] * 256 / 100;
        pose->ballScale = sizes.defaultScales[1] * 256 / 100;
    }
}
