#pragma once
// The rules a playpen of pets and toys keeps after every frame of a long run, beyond each
// pet's mind (MindInvariants): every sprite a pet refers to is alive; holders and the held
// agree both ways, nothing has two holders and no holding goes round in a circle; goals and
// plans are well formed; a body state's step report reaches the step whose verb began its
// chain of states; the pointer is slowed only while a pet is held, hangs from a dangled toy,
// is stroked or tugs against the hand; fur clumps and sprites stay few; a heap of dirt lasts
// no longer than its dig and a pet's utility sprites go with it; no pet stays wholly off the
// screen or in one plan step for long.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class PetWorld;
class PetSprite;
class XSprite;

class SoakChecks {
public:
    static constexpr int kMaxFurClumps = 4;
    static constexpr int kMaxSprites = 200;
    // 10 s of frames of 30 ms.
    static constexpr int kOffScreenFrames = 334;
    // Three minutes of the pet's clock (seconds in step).
    static constexpr int kStepSeconds = 180;

    explicit SoakChecks(PetWorld& world) : itsWorld(world) {}

    // Checks the world as a frame left it: one line per broken rule, empty when all hold.
    std::vector<std::string> Check();

    // Plans seen in one step past the limit whose handlers do nothing yet: they never move
    // on, so they are listed rather than counted as breaks.
    const std::set<std::string>& StalledStandIns() const { return itsStalledStandIns; }
    // Stand-in plans that a body state begun by another plan reported to.
    const std::set<std::string>& StandInsReportedTo() const { return itsStandInsReportedTo; }

private:
    bool Alive(const XSprite* sprite) const;
    void CheckReferences(const PetSprite& pet, std::vector<std::string>& out) const;
    void CheckHolding(const std::vector<PetSprite*>& pets, std::vector<std::string>& out) const;
    void CheckPlans(PetSprite& pet, std::vector<std::string>& out);
    void CheckPointer(const std::vector<PetSprite*>& pets, std::vector<std::string>& out);
    void CheckLitter(const std::vector<PetSprite*>& pets, std::vector<std::string>& out) const;
    void CheckWhereabouts(const std::vector<PetSprite*>& pets, std::vector<std::string>& out);

    PetWorld& itsWorld;
    std::map<const PetSprite*, int> itsOffScreen;   // frames each pet has been out of sight
    std::map<const PetSprite*, int32_t> itsReports; // misdirected reports seen so far
    int itsSlowFrames = 0;                          // frames the pointer was slowed for nothing
    std::set<std::string> itsStalledStandIns;
    std::set<std::string> itsStandInsReportedTo;
};
