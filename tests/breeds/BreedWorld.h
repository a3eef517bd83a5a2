#pragma once
// The eight template-only breeds as the tests meet them: their module paths and the values
// of their rows, and a pet world that has catalogued the program root's breed modules.

#include "tools/petworld/PetWorld.h"

#include <array>
#include <string>

struct BreedCase {
    const char* module;    // "\Resource\Mewo\Tuxling.cat"
    const char* className; // as the module's class-name table names it
    bool cat;
    const char* names[3]; // strings 1000 to 1002
};

inline const std::array<BreedCase, 8> kBreeds = {{
    {"\\Resource\\Mewo\\Tuxling.cat",
     "TuxlingSprite",
     true,
     {"Pouncer", "Tuxling", "If you don't call him 'Pouncer', beware"}},
    {"\\Resource\\Mewo\\Cuivrette.cat",
     "CuivretteSprite",
     true,
     {"Trouillard", "Cuivrette", "Très peureux"}},
    {"\\Resource\\Mewo\\Persan.cat",
     "PersianSprite",
     true,
     {"Pantouflard", "Persan", "Répond également au nom de \"Pantouflard\""}},
    {"\\Resource\\Mewo\\Calicot.cat",
     "CalicoSprite",
     true,
     {"Farceur", "Calicot", "Ce chat est magique"}},
    {"\\Resource\\Mewo\\Siamois.cat",
     "SiameseSprite",
     true,
     {"Sophisto", "Siamois", "Les siamois sont hautains et capricieux"}},
    {"\\Resource\\Barko\\Corniaud.dog",
     "MuttSprite",
     false,
     {"Mixture", "Corniaud", "Notre héros imparfait !!!"}},
    {"\\Resource\\Barko\\Bulldog.dog",
     "BulldogSprite",
     false,
     {"Jowlz", "Bulldog", "Bulldogs are grumpy"}},
    {"\\Resource\\Barko\\Talloway.dog",
     "TallowaySprite",
     false,
     {"Bootz", "Talloway", "Big, powerfull, and confident"}},
}};

inline std::string ModulePath(const char* breed) {
    for (const BreedCase& b : kBreeds)
        if (std::string(b.module).find(std::string("\\") + breed + ".") != std::string::npos)
            return b.module;
    return {};
}

// A world whose shell has catalogued the breed modules.
class BreedWorld : public PetWorld {
public:
    explicit BreedWorld(unsigned seed = 1) : PetWorld(Options(seed)) { CatalogueBreeds(); }

    PetSprite* Make(const char* breed, const char* name = "Test", int16_t id = 0) {
        return MakeBreedPet(ModulePath(breed).c_str(), name, id);
    }

private:
    static PetWorldOptions Options(unsigned seed) {
        PetWorldOptions options;
        options.seed = seed;
        return options;
    }
};
