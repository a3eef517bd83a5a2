/*
 * Turns a text script into a world of pets and toys, then plays its timed commands. ReadScenario
 * splits the input into lines, and ReadCommand checks each one and files it in the Scenario; the
 * first bad line ends the reading. SetUpScenario builds the pets, toys and mouse frames from it
 * and returns the pets by name, and RunScenarioCues takes that map with a frame number and starts
 * what is due on exactly that frame. Names tie the stages together: a command whose pet isn't in
 * the map is skipped.
 */
#include "tools/petsim/Scenario.h"

#include "engine/CShlGlobals.h"
#include "orbo/StageQueries.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_Bowl.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace {

// Returns false so that a caller can report and give up in one statement. error may be null, and
// the message is then dropped.
bool Fail(std::string* error, int line, const std::string& what) {
    if (error)
        *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

// ---- hunting and contact ----
bool IsHuntingVerb(const std::string& command) {
    // Each word here needs a branch in RunScenarioVerb too: one listed without a branch would be
    // read without complaint and then do nothing.
    for (const char* verb :
         {"crouch", "stalk", "pounce", "snag", "swat", "suckle", "toss", "catch"})
        if (command == verb)
            return true;
    return false;
}

// A toy of that name anywhere not put away, or the hand for "cursor".
OrboSprite* FindScenarioToy(const std::string& name) {
    // Taken before the toys are searched, so a toy that is itself named cursor can't be reached
    // through this function.
    if (name == "cursor")
        return GetPenSprite(PenRole::Cursor);
    OrboSprite* toys[stagequery::kMaxToys];
    const int n = GetAllToys(nullptr, toys, stagequery::kMaxToys, false);
    for (int i = 0; i < n; ++i)
        if (name == toys[i]->GetSName())
            return toys[i];
    return nullptr;
}

// The toy is looked up on the frame the verb runs, not at setup, so it is whatever carries that
// name by then. toss and catch do nothing when the other pet is null.
void RunScenarioVerb(const ScenarioVerb& verb, TestBreedSprite* pet, TestBreedSprite* other) {
    OrboSprite* toy = FindScenarioToy(verb.toy);
    if (verb.verb == "crouch") {
        pet->PreStalkSprite1(toy);
    } else if (verb.verb == "stalk") {
        pet->CatStalkSprite1(toy);
    } else if (verb.verb == "pounce") {
        pet->PounceOnSprite1(toy);
    } else if (verb.verb == "snag") {
        pet->SnagPounceOnSprite1(toy);
    } else if (verb.verb == "swat") {
        pet->SwatSprite1(toy);
    } else if (verb.verb == "suckle") {
        pet->SuckleSprite1(toy);
    } else if (verb.verb == "toss" && other) {
        // The pet that throws has to hold the toy first, so it is attached unless it already is.
        if (!pet->AmIAttachedToSprite1(toy))
            pet->AttachSprite(toy, pet->MapFromUBall(20), 0, -1, nullptr, false);
        pet->TossSpriteWithPet2(toy, other);
    } else if (verb.verb == "catch" && other) {
        // The mirror of toss: here the other pet holds the toy, and the pet named first makes its
        // call with a null toy.
        if (!other->AmIAttachedToSprite1(toy))
            other->AttachSprite(toy, other->MapFromUBall(20), 0, -1, nullptr, false);
        pet->TossSpriteWithPet2(nullptr, other);
    }
}

// ---- paired fights and tugging ----
bool IsPairVerb(const std::string& command) {
    // As with the hunting verbs, a word added here also needs a branch in RunPairVerb.
    for (const char* verb : {"catfight", "nip", "wrestle", "tug", "usertug"})
        if (command == verb)
            return true;
    return false;
}

// Starts a pair or a tug as the plans that start them leave the pets.
void RunPairVerb(const ScenarioVerb& verb, TestBreedSprite* pet, TestBreedSprite* other) {
    OrboSprite* toy = FindScenarioToy(verb.toy);
    // Sets up both sides before either changes state, so whichever state starts first already
    // finds its partner in targetSprite and a cleared latch. The pet named first gets the leading
    // state: "nip a 10 b" makes a the kStateNipper and b the kStateNippee. Without a second pet
    // nothing is touched.
    const auto pair = [&](PetState lead, PetState answer) {
        if (!other)
            return;
        pet->targetSprite = other;
        other->targetSprite = pet;
        pet->stateLatch = 0;
        other->stateLatch = 0;
        pet->NewState(lead);
        other->NewState(answer);
    };
    if (verb.verb == "catfight") {
        pair(kStateCatFighter, kStateCatFightee);
    } else if (verb.verb == "nip") {
        pair(kStateNipper, kStateNippee);
    } else if (verb.verb == "wrestle") {
        pair(kStateWrestler, kStateWrestlee);
    } else if (verb.verb == "tug" && other && toy) {
        // The other pet holds the toy and is put in kStateTugger first; the pet named first then
        // joins the tug through its partner, not through the toy.
        if (!other->AmIAttachedToSprite1(toy))
            other->AttachSprite(toy, other->MapFromUBall(3), 0, -1, nullptr, false);
        other->targetSprite = pet;
        other->NewState(kStateTugger);
        pet->TugOfWarWithSprite1(other);
    } else if (verb.verb == "usertug" && toy) {
        // The hand has to hold the toy before the pet starts to tug, since the hand is the other
        // side here.
        toy->SetGrabbing(GetPenSprite(PenRole::Cursor), nullptr);
        pet->UserTugSprite1(toy);
    }
}

// Picks the branch by the line's first word and reads the rest from words. Conditions run left to
// right and stop at the first failure, so a range is tested only once its number has been read.
// Some branches read straight into s, so after a false return s may hold half a command;
// ReadScenario then drops it whole.
bool ReadCommand(const std::string& command, std::istringstream& words, Scenario& s, int line,
                 std::string* error) {
    if (command == "size") {
        if (!(words >> s.width >> s.height) || s.width < 64 || s.height < 64)
            return Fail(error, line, "size needs a width and height of at least 64");
    } else if (command == "seed") {
        if (!(words >> s.seed))
            return Fail(error, line, "seed needs a number");
    } else if (command == "frames") {
        if (!(words >> s.frames) || s.frames < 0)
            return Fail(error, line, "frames needs a number of 0 or more");
    } else if (command == "pet") {
        ScenarioPet pet;
        std::string kind;
        if (!(words >> kind >> pet.name >> pet.where.x >> pet.where.y) ||
            (kind != "dog" && kind != "cat"))
            return Fail(error, line, "pet needs dog or cat, a name and a point");
        pet.kind = kind == "dog" ? kTypeDog : kTypeCat;
        s.pets.push_back(pet);
    } else if (command == "drive") {
        ScenarioDrive drive;
        // SetUpScenario uses index to pick from the pet's drives without a further check, so the
        // range is enforced here.
        if (!(words >> drive.pet >> drive.index >> drive.value) || drive.index < 0 ||
            drive.index >= kDriveCount)
            return Fail(error, line, "drive needs a pet, a drive 0 to 16 and a value");
        s.drives.push_back(drive);
    } else if (command == "toy") {
        ScenarioToy toy;
        XTRect<int>& r = toy.rect;
        if (!(words >> toy.name >> r.left >> r.top >> r.right >> r.bottom))
            return Fail(error, line, "toy needs a name and a rectangle");
        // The words after the rectangle may come in any order, and grabbable may stand among the
        // adjectives.
        for (std::string pair; words >> pair;) {
            if (pair == "grabbable") {
                toy.grabbable = true;
                continue;
            }
            const size_t eq = pair.find('=');
            int adjective = -1;
            int value = 0;
            if (eq == std::string::npos ||
                std::sscanf(pair.c_str(), "%d=%d", &adjective, &value) != 2 || adjective < 0 ||
                adjective >= kAdjCount)
                return Fail(error, line, "an adjective is INDEX=VALUE with an index 0 to 29");
            // The check above keeps the index inside the array. "3=50" sets adjective 3 to 50, and
            // if an index is repeated the last value stays.
            toy.adjectives[adjective] = value;
        }
        s.toys.push_back(toy);
    } else if (command == "mouse") {
        int frame = 0;
        MouseFrame mouse;
        if (!(words >> frame >> mouse.position.x >> mouse.position.y) || frame < 0)
            return Fail(error, line, "mouse needs a frame and a point");
        // Flags are optional and may be combined; a line without them only places the hand.
        for (std::string flag; words >> flag;) {
            if (flag == "left")
                mouse.left = true;
            else if (flag == "right")
                mouse.right = true;
            else if (flag == "double")
                mouse.leftDouble = true;
            else
                return Fail(error, line, "unknown mouse flag " + flag);
        }
        s.mouse.emplace_back(frame, mouse);
    } else if (command == "stroke") {
        int from = 0;
        int to = 0;
        int width = 0;
        int step = 0;
        XTPoint<int> start;
        if (!(words >> from >> to >> start.x >> start.y >> width >> step) || from < 0 ||
            to < from || width < 0 || step < 0)
            return Fail(error, line,
                        "stroke needs two frames in order, a point, a width and a step");
        // Out from the start and back, step pixels a frame, the left button down. Each
        // sweep reaches out its own length, from half the width to all of it (stepping by the
        // golden ratio), so the path has no period: the hand comes back to a point after
        // ever-different numbers of frames, and a pet comparing where the hand was some
        // frames ago finds it moved whatever its responses' lengths.
        const auto reach = [width](int sweep) {
            // Sweep 0 gives a fraction of 0 and so the full width. With width 100, sweep 1 gives
            // 0.618 and 100 - 30 = 70, and sweep 2 gives 0.236 and 100 - 11 = 89; the cast drops
            // what follows the decimal point.
            const double fraction = std::fmod(sweep * 0.6180339887498949, 1.0);
            return width - static_cast<int>(fraction * (width / 2.0));
        };
        int sweep = 0;
        int turn = reach(sweep);
        int offset = 0;
        int direction = 1;
        // Both ends count, so 10 to 12 adds three mouse frames. With width 100 and step 30 the
        // offsets run 0, 30, 60, 90, 80, 50, 20, 10, 40, 70, 40: 120 folds back at 100 to 80, -10
        // folds back at 0 to 10, and the second sweep turns at 70.
        for (int frame = from; frame <= to; ++frame) {
            MouseFrame mouse;
            mouse.position = XTPoint<int>(start.x + offset, start.y);
            mouse.left = true;
            s.mouse.emplace_back(frame, mouse);
            offset += direction * step;
            if (direction > 0 && offset > turn) {
                // Folds the overshoot back instead of stopping at the turn, so the hand covers a
                // full step in this frame too: 10 out and 20 back when 90 becomes 80.
                offset = 2 * turn - offset;
                direction = -1;
            } else if (direction < 0 && offset < 0) {
                offset = -offset;
                direction = 1;
                // A new reach is picked only on return to the start, so the turning point stays
                // fixed while the hand is on its way out.
                turn = reach(++sweep);
            }
            // A step longer than the sweep folds past the other end: width 10 and step 50 give 2 *
            // 10 - 50 = -30, which becomes 0.
            offset = std::clamp(offset, 0, width);
        }
    } else if (command == "goals") {
        ScenarioGoals goals;
        if (!(words >> goals.pet >> goals.frames) || goals.frames < 1)
            return Fail(error, line, "goals needs a pet and a number of frames of 1 or more");
        s.goals.push_back(goals);
    } else if (command == "sound" || command == "uaction" || command == "purr") {
        ScenarioCue cue;
        cue.kind = command == "sound"     ? ScenarioCue::Kind::Sound
                   : command == "uaction" ? ScenarioCue::Kind::UAction
                                          : ScenarioCue::Kind::Purr;
        // The three commands share one check with bounds of their own: sound 1 to 51, uaction 0 to
        // 597, purr 0 to 2. RunScenarioCues casts the sound and purr values to enums without
        // testing them again, so a changed enum needs a changed bound here.
        const int low = command == "sound" ? 1 : 0;
        const int high = command == "sound" ? 51 : command == "uaction" ? 597 : 2;
        if (!(words >> cue.pet >> cue.frame >> cue.value) || cue.frame < 0 || cue.value < low ||
            cue.value > high)
            return Fail(error, line,
                        command + " needs a pet, a frame and a value from " + std::to_string(low) +
                            " to " + std::to_string(high));
        s.cues.push_back(cue);
    } else if (command == "event") {
        ScenarioEvent event;
        // RunScenarioCues casts the number straight to EventName, so the range is kept here. The
        // other pet is required, as the event is pushed with it.
        if (!(words >> event.pet >> event.frame >> event.event >> event.other) || event.frame < 0 ||
            event.event < 1 || event.event > kEventGoToBasket)
            return Fail(error, line, "event needs a pet, a frame, an event 1 to 47 and a pet");
        s.events.push_back(event);
    } else if (command == "goal") { // ---- plans defendToy to investigateSprite ----
        ScenarioGoal goal;
        if (!(words >> goal.pet >> goal.frame >> goal.goal >> goal.target) || goal.frame < 0 ||
            goal.goal < 1 || goal.goal > kGoalWrestlePet)
            return Fail(error, line, "goal needs a pet, a frame, a goal 1 to 56 and a target");
        // Takes every word left on the line, so the optional held can be told from a parameter by
        // looking at the first. "held 3 4" leaves 3 and 4 for p[0] and p[1], and p[2] keeps its
        // default.
        std::vector<std::string> rest{std::istream_iterator<std::string>(words), {}};
        if (!rest.empty() && rest.front() == "held") {
            goal.held = true;
            rest.erase(rest.begin());
        }
        // Has to come before the loop, which uses the word's position as an index into p.
        if (rest.size() > 3)
            return Fail(error, line, "goal takes at most three parameters");
        for (size_t i = 0; i < rest.size(); ++i) {
            std::istringstream number(rest[i]);
            if (!(number >> goal.p[i]))
                return Fail(error, line, "a goal's parameters are numbers");
        }
        s.goalCues.push_back(goal);
    } else if (command == "relation") {
        // The position in this list is the number stored, so the order matters: neutral is 0,
        // buddy 1, enemy 2 and child 5. SetUpScenario writes that number into the pet's attitude
        // as it is.
        static const char* const kRelations[] = {"neutral",   "buddy",  "enemy",
                                                 "terrified", "parent", "child"};
        ScenarioRelation relation;
        std::string name;
        // The reads aren't tested here. A short line leaves other or name empty, and the check
        // below refuses both, since an empty name matches no relation.
        words >> relation.pet >> relation.other >> name;
        const auto* found = std::find(std::begin(kRelations), std::end(kRelations), name);
        if (relation.other.empty() || found == std::end(kRelations))
            return Fail(error, line,
                        "relation needs a pet, another pet and neutral, buddy, enemy, "
                        "terrified, parent or child");
        relation.relation = static_cast<int>(found - std::begin(kRelations));
        s.relations.push_back(relation);
    } else if (command == "finicky") {
        ScenarioFinicky finicky;
        std::string answer;
        if (!(words >> finicky.pet >> answer) || (answer != "met" && answer != "unmet"))
            return Fail(error, line, "finicky needs a pet and met or unmet");
        finicky.met = answer == "met";
        s.finicky.push_back(finicky);
    } else if (command == "walk" || command == "climb" || command == "door") {
        ScenarioCue cue;
        cue.kind = command == "walk"    ? ScenarioCue::Kind::Walk
                   : command == "climb" ? ScenarioCue::Kind::Climb
                                        : ScenarioCue::Kind::Door;
        // Only walk goes on to read a toy; the && keeps climb and door from asking for a third
        // word.
        if (!(words >> cue.pet >> cue.frame) || cue.frame < 0 ||
            (command == "walk" && !(words >> cue.toy)))
            return Fail(error, line,
                        command + " needs a pet and a frame" +
                            (command == "walk" ? " and a toy" : ""));
        s.cues.push_back(cue);
    } else if (command == "hold") {
        ScenarioCue cue;
        cue.kind = ScenarioCue::Kind::Hold;
        // For a hold, value is the frame of letting go, so it must come after frame. SetUpScenario
        // scripts a mouse frame at each of the two, and RunScenarioCues makes the grab at the
        // first.
        if (!(words >> cue.pet >> cue.frame >> cue.value) || cue.frame < 0 ||
            cue.value <= cue.frame)
            return Fail(error, line, "hold needs a pet, a frame and a later frame");
        s.cues.push_back(cue);
    } else if (command == "arrive") {
        ScenarioPet pet;
        std::string kind;
        if (!(words >> kind >> pet.name) || (kind != "dog" && kind != "cat"))
            return Fail(error, line, "arrive needs dog or cat and a name");
        pet.kind = kind == "dog" ? kTypeDog : kTypeCat;
        // No point is read, because SetUpScenario makes these pets with MakePetOnly, which takes
        // none.
        s.arrivals.push_back(pet);
    } else if (command == "lock") {
        std::string how;
        s.locked = true;
        // The word is optional: "lock" sets locked alone, "lock shut" sets both, and a different
        // word fails.
        if (words >> how) {
            if (how != "shut")
                return Fail(error, line, "lock takes only shut");
            s.shut = true;
        }
    } else if (command == "spray") {
        ScenarioCue cue;
        cue.kind = ScenarioCue::Kind::Spray;
        if (!(words >> cue.pet >> cue.frame) || cue.frame < 0)
            return Fail(error, line, "spray needs a pet and a frame");
        s.cues.push_back(cue);
    } else if (command == "moduletoy") {
        ScenarioModuleToy toy;
        // AddModuleToys appends the file to a folder path, so a name with a slash of either kind
        // is refused, which keeps it a single part of that path.
        if (!(words >> toy.name >> toy.file >> toy.where.x >> toy.where.y) ||
            toy.file.find_first_of("/\\") != std::string::npos)
            return Fail(error, line, "moduletoy needs a name, a module's file name and a point");
        s.moduleToys.push_back(toy);
    } else if (command == "play") {
        ScenarioCue cue;
        cue.kind = ScenarioCue::Kind::Play;
        // Starts at 1, where uaction also takes 0.
        if (!(words >> cue.pet >> cue.frame >> cue.value) || cue.frame < 0 || cue.value < 1 ||
            cue.value > 597)
            return Fail(error, line, "play needs a pet, a frame and an action from 1 to 597");
        s.cues.push_back(cue);
    } else if (command == "bowl" || command == "basket") {
        // ---- docking, carrying, eating ----
        ScenarioToy toy;
        XTRect<int>& r = toy.rect;
        if (!(words >> toy.name >> r.left >> r.top >> r.right >> r.bottom))
            return Fail(error, line, command + " needs a name and a rectangle");
        toy.kind = command == "bowl" ? ScenarioToy::Kind::Bowl : ScenarioToy::Kind::Basket;
        // Set before the pairs are read, so on a bowl line a pair with this index replaces it. The
        // loop tests the command before it reads, so a basket takes no pairs.
        toy.adjectives[kAdjKind] = command == "bowl" ? 3 : 1;
        for (std::string pair; command == "bowl" && words >> pair;) {
            int adjective = -1;
            int value = 0;
            if (std::sscanf(pair.c_str(), "%d=%d", &adjective, &value) != 2 || adjective < 0 ||
                adjective >= kAdjCount)
                return Fail(error, line, "an adjective is INDEX=VALUE with an index 0 to 29");
            toy.adjectives[adjective] = value;
        }
        // A plain toy needs the word grabbable for this, while bowls and baskets get it without
        // asking.
        toy.grabbable = true;
        s.toys.push_back(toy);
    } else if (command == "dock" || command == "eat" || command == "jumpin") {
        ScenarioCue cue;
        cue.kind = command == "dock"  ? ScenarioCue::Kind::Dock
                   : command == "eat" ? ScenarioCue::Kind::Eat
                                      : ScenarioCue::Kind::JumpIn;
        if (!(words >> cue.pet >> cue.frame >> cue.toy) || cue.frame < 0)
            return Fail(error, line, command + " needs a pet, a frame and a toy");
        s.cues.push_back(cue);
        // ---- hunting and contact ----
    } else if (command == "bottle") {
        ScenarioBottle bottle;
        if (!(words >> bottle.name >> bottle.pet))
            return Fail(error, line, "bottle needs a name and a pet");
        s.bottles.push_back(bottle);
    } else if (command == "dangle") {
        ScenarioDangle dangle;
        if (!(words >> dangle.toy >> dangle.frame) || dangle.frame < 0)
            return Fail(error, line, "dangle needs a toy and a frame");
        // until is optional: with no word left the read fails and until keeps its default. Letting
        // go on the frame of the grab is refused too, so 10 10 fails and 10 11 passes.
        if (words >> dangle.until && dangle.until <= dangle.frame)
            return Fail(error, line, "dangle lets go only after it takes hold");
        s.dangles.push_back(dangle);
    } else if (IsHuntingVerb(command)) {
        ScenarioVerb verb;
        verb.verb = command;
        // toss and catch name the toy before the other pet, as in "toss a 10 ball b"; tug has them
        // the other way round.
        if (!(words >> verb.pet >> verb.frame >> verb.toy) || verb.frame < 0 ||
            ((command == "toss" || command == "catch") && !(words >> verb.other)))
            return Fail(error, line,
                        command + " needs a pet, a frame and a toy" +
                            (command == "toss" || command == "catch" ? " and the other pet" : ""));
        s.verbs.push_back(verb);
        // ---- paired fights and tugging ----
    } else if (command == "tugtoy") {
        // Borrows ScenarioBottle for its name and pet. Going into tugToys instead of bottles is
        // what makes SetUpScenario build a WorldTugToy from it.
        ScenarioBottle toy;
        if (!(words >> toy.name >> toy.pet))
            return Fail(error, line, "tugtoy needs a name and a pet");
        s.tugToys.push_back(toy);
    } else if (IsPairVerb(command)) {
        ScenarioVerb verb;
        verb.verb = command;
        const bool withOther = command != "usertug";
        const bool withToy = command == "tug" || command == "usertug";
        // The optional words are read in this order: tug takes the other pet and then the toy,
        // usertug skips the pet and takes the toy, and the others stop after the pet.
        if (!(words >> verb.pet >> verb.frame) || verb.frame < 0 ||
            (withOther && !(words >> verb.other)) || (withToy && !(words >> verb.toy)))
            return Fail(error, line,
                        command + " needs a pet, a frame" +
                            (withOther ? " and the other pet" : "") +
                            (withToy ? " and a toy" : ""));
        s.pairs.push_back(verb);
    } else {
        return Fail(error, line, "unknown command " + command);
    }
    return true;
}

// The toy of that name on the desktop, or null.
OrboSprite* ToyNamed(const std::string& name) {
    // Differs from FindScenarioToy in searching from g_DesktopSprite and in having no case for
    // cursor. When two toys share a name, the first that GetAllToys lists is returned.
    OrboSprite* toys[stagequery::kMaxToys];
    const int n = GetAllToys(g_DesktopSprite, toys, stagequery::kMaxToys, true);
    for (int i = 0; i < n; ++i)
        if (name == toys[i]->GetSName())
            return toys[i];
    return nullptr;
}

} // namespace

// Returns nothing as soon as ReadCommand refuses a line, so a half-read scenario never reaches the
// caller. Empty input is no error and gives a Scenario with its defaults.
std::optional<Scenario> ReadScenario(std::istream& in, std::string* error) {
    Scenario scenario;
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        // Counted before blank lines are skipped, so the number in a message matches the line in
        // the input.
        ++number;
        // Cuts from the first hash to the end: "frames 300 # short" reads as frames 300, and a
        // line with only a comment becomes blank and is skipped. A name can't contain a hash for
        // the same reason.
        if (const size_t hash = text.find('#'); hash != std::string::npos)
            text.erase(hash);
        std::istringstream words(text);
        std::string command;
        if (!(words >> command))
            continue;
        if (!ReadCommand(command, words, scenario, number, error))
            return std::nullopt;
    }
    return scenario;
}

namespace {

// Throws only when the scenario asks for module toys and the folder can't provide them; without
// such toys a missing folder is passed over.
void AddModuleToys(const Scenario& scenario, PetWorld& world,
                   const std::filesystem::path& toyFolder) {
    // The folder's modules are catalogued even without module toys: a pet may make a toy
    // of one (a cat coughing up a clump of fur).
    const bool haveFolder =
        !toyFolder.empty() && std::filesystem::is_directory(toyFolder / "Resource" / "Plunx");
    if (haveFolder)
        world.AddToyModules(toyFolder);
    else if (!scenario.moduleToys.empty())
        throw std::runtime_error("the scenario's module toys need a toy folder with "
                                 "Resource/Plunx in it (--toys FOLDER)");
    for (const ScenarioModuleToy& toy : scenario.moduleToys) {
        const std::string path = "\\Resource\\Plunx\\" + toy.file;
        OrboSprite* made = world.AddModuleToy(path.c_str(), toy.where);
        if (!made)
            throw std::runtime_error("the toy module " + toy.file + " made no toy");
        // Gives the toy the scenario's name, because FindScenarioToy and ToyNamed compare GetSName
        // with the names in the script.
        made->SetSName(toy.name.c_str());
    }
}

} // namespace

// The order of the steps matters. Pets come first, because drives, goals, relations and bottles
// look them up by name. Toys, module toys and bottles come before the dangles, which need the
// toy's rectangle. Arrivals come last.
ScenarioPets SetUpScenario(const Scenario& scenario, PetWorld& world,
                           const std::filesystem::path& toyFolder) {
    ScenarioPets pets;
    for (const ScenarioPet& pet : scenario.pets)
        pets[pet.name] = world.AddPet(pet.kind, pet.name.c_str(), pet.where);
    for (const ScenarioDrive& drive : scenario.drives)
        if (const auto found = pets.find(drive.pet); found != pets.end())
            found->second->drives[drive.index].SetVal(drive.value);
    for (const ScenarioGoals& goals : scenario.goals)
        if (const auto found = pets.find(goals.pet); found != pets.end())
            found->second->EndEveryGoalAfter(goals.frames);
    for (const ScenarioRelation& relation : scenario.relations) {
        // Works one way: the pet's attitude towards the other changes and not the reverse, so two
        // pets that are each other's enemy take two relation lines.
        const auto pet = pets.find(relation.pet);
        const auto other = pets.find(relation.other);
        if (pet == pets.end() || other == pets.end())
            continue;
        // As if drawn at their first meeting: what the pet acts on and what others read.
        if (AttitudeType* attitude = pet->second->GetAttitudeTowardsSprite(other->second, true)) {
            attitude->relationship = relation.relation;
            attitude->freshRelationship = relation.relation;
        }
    }
    for (const ScenarioFinicky& finicky : scenario.finicky)
        if (const auto found = pets.find(finicky.pet); found != pets.end())
            found->second->meetsFinickiness = finicky.met;
    for (const ScenarioToy& toy : scenario.toys) {
        ToySprite* made = nullptr;
        switch (toy.kind) {
        case ScenarioToy::Kind::Plain:
            made = world.AddToy(toy.name.c_str(), toy.rect, toy.adjectives);
            break;
        case ScenarioToy::Kind::Bowl:
            made = world.AddToy<WorldFoodBowl>(toy.name.c_str(), toy.rect, toy.adjectives);
            break;
        case ScenarioToy::Kind::Basket:
            made = world.AddToy<WorldBasket>(toy.name.c_str(), toy.rect, toy.adjectives);
            break;
        }
        made->SetGrabable(toy.grabbable);
    }
    AddModuleToys(scenario, world, toyFolder);
    for (const auto& [frame, mouse] : scenario.mouse)
        world.ScriptMouse(frame, mouse);
    for (const ScenarioCue& cue : scenario.cues)
        if (const auto found = pets.find(cue.pet);
            cue.kind == ScenarioCue::Kind::Hold && found != pets.end()) {
            // The spot is where the pet stands at setup, not where it has got to by cue.frame. The
            // hand is moved for the second mouse frame: for a pet centred on (200, 300) the first
            // is at (200, 300) and the second at (280, 240).
            const XTPoint<int> at = found->second->GetDrawRect().Center();
            world.ScriptMouse(cue.frame, {at, false, true});
            world.ScriptMouse(cue.value, {XTPoint<int>(at.x + 80, at.y - 60), false, false});
        }
    // ---- hunting and contact ----
    for (const ScenarioBottle& bottle : scenario.bottles)
        if (const auto found = pets.find(bottle.pet); found != pets.end()) {
            auto* made =
                world.AddToy<WorldBottle>(bottle.name.c_str(), XTRect<int>(0, 0, 40, 40), {});
            // The snap point is asked of the toy itself, so the bottle has to exist before it can
            // be placed at the pet; the rectangle above only gives it a size to start with.
            made->PlaceAt(made->GetPetSnapPoint(found->second));
        }
    for (const ScenarioDangle& dangle : scenario.dangles)
        if (OrboSprite* toy = FindScenarioToy(dangle.toy)) {
            // Only the mouse is scripted here; RunScenarioCues does the grabbing and letting go on
            // the same frame numbers. A negative until adds no second mouse frame.
            const XTPoint<int> at = toy->GetDrawRect().Center();
            world.ScriptMouse(dangle.frame, {at, true});
            if (dangle.until >= 0)
                world.ScriptMouse(dangle.until, {at, false});
        }
    // ---- paired fights and tugging ----
    for (const ScenarioBottle& toy : scenario.tugToys)
        if (const auto found = pets.find(toy.pet); found != pets.end()) {
            auto* made = world.AddToy<WorldTugToy>(toy.name.c_str(), XTRect<int>(0, 0, 60, 30), {});
            made->PlaceAt(made->GetPetSnapPoint(found->second));
        }
    // The shelf's lock follows the setting every frame.
    g_ShlGlobals->wantDoorLocked = scenario.locked;
    world.shelf->SetLockShut(scenario.locked);
    world.shelf->SetDoorShut(scenario.shut);
    // These join the map only now, so the steps above don't find an arrival by its name, while
    // RunScenarioCues finds it like the other pets. An arrival that shares a placed pet's name
    // takes over its entry.
    for (const ScenarioPet& pet : scenario.arrivals) {
        TestBreedSprite* made = world.MakePetOnly(pet.kind, pet.name.c_str());
        made->cameOutByItself = true;
        pets[pet.name] = made;
    }
    return pets;
}

// Meant to be called once for each frame: a command runs only when its frame equals this one, so a
// skipped frame loses its commands and a repeated one starts them again. Within a frame the order
// is fixed, wherever the lines stand in the script: cues, dangles, hunting verbs, pairs, events,
// goals. Each list keeps the order it was read in.
void RunScenarioCues(const Scenario& scenario, const ScenarioPets& pets, int frame) {
    for (const ScenarioCue& cue : scenario.cues) {
        const auto found = pets.find(cue.pet);
        if (cue.frame != frame || found == pets.end())
            continue;
        TestBreedSprite* pet = found->second;
        switch (cue.kind) {
        case ScenarioCue::Kind::Sound:
            pet->MapAndPlayPetSound(static_cast<PetSoundType>(cue.value));
            break;
        case ScenarioCue::Kind::UAction:
            pet->PushUAction(cue.value);
            break;
        case ScenarioCue::Kind::Purr:
            pet->SetPurring(static_cast<PurrLevel>(cue.value));
            break;
        case ScenarioCue::Kind::Walk: {
            OrboSprite* toys[40];
            const int n = GetAllToys(g_DesktopSprite, toys, 40, true);
            for (int i = 0; i < n; ++i)
                if (cue.toy == toys[i]->GetSName()) {
                    // The reset comes first, so it can't wipe anything the walk sets up. Only the
                    // first toy of that name is walked to, and with no match the pet is left as it
                    // was.
                    pet->ResetLocomoteVariables0();
                    pet->LocomoteToSprite1(toys[i]);
                    break;
                }
            break;
        }
        case ScenarioCue::Kind::Climb:
            pet->JumpToClosestEdgeAndClimb0();
            break;
        case ScenarioCue::Kind::Door:
            pet->EnterPetDoor0();
            break;
        case ScenarioCue::Kind::Hold:
            // A pet that is already held isn't grabbed again, so its state isn't restarted.
            if (pet->GetCurState() != kStateHeld) {
                pet->SetGrabbing(GetPenSprite(PenRole::Cursor), nullptr);
                pet->NewState(kStateHeld);
            }
            break;
        case ScenarioCue::Kind::Play:
            pet->PlayUAction4(cue.value, false, nullptr, nullptr, false);
            break;
        case ScenarioCue::Kind::Dock:
            if (OrboSprite* toy = ToyNamed(cue.toy)) {
                // The bowl's eat offset goes in after the reset, which therefore can't overwrite
                // it, and before docking starts. It depends on the direction from the pet to the
                // bowl, so it is worked out on this frame. Other toys get no offset here.
                pet->ResetDockingVariables0();
                if (auto* bowl = dynamic_cast<Sprite_Bowl*>(toy))
                    pet->dockOffset = bowl->GetEatOffset(pet->DirectionTo(toy->GetDrawPoint()));
                pet->BounceDockToSprite2(toy, -1);
            }
            break;
        case ScenarioCue::Kind::Eat:
            if (OrboSprite* toy = ToyNamed(cue.toy))
                pet->EatDrinkFromBowl1(toy);
            break;
        case ScenarioCue::Kind::JumpIn:
            if (OrboSprite* toy = ToyNamed(cue.toy))
                pet->InBasket3(toy, true, false);
            break;
        // Nothing is pushed when Get1OrboByAdj finds no match, so this cue needs a fitting toy in
        // the world.
        case ScenarioCue::Kind::Spray:
            // The discipline toy used on the pet, as the toy reports it.
            if (OrboSprite* spray = Get1OrboByAdj(nullptr, 15, 0, 100, -1))
                pet->PushEvent(kEventApplied, spray, GetPenSprite(PenRole::Cursor), -1);
            break;
        }
    }
    // ---- hunting and contact ----
    for (const ScenarioDangle& dangle : scenario.dangles) {
        OrboSprite* toy = FindScenarioToy(dangle.toy);
        if (toy && dangle.frame == frame)
            toy->SetGrabbing(GetPenSprite(PenRole::Cursor), nullptr);
        // Lets go only if the hand still has the toy, so one that something else has grabbed in
        // the meantime isn't taken from it.
        if (toy && dangle.until == frame && toy->GetGrabbing() == GetPenSprite(PenRole::Cursor))
            toy->SetGrabbing(nullptr, nullptr);
    }
    for (const ScenarioVerb& verb : scenario.verbs) {
        const auto found = pets.find(verb.pet);
        if (verb.frame != frame || found == pets.end())
            continue;
        // Verbs without a second pet leave other empty, which matches no pet and gives null, just
        // as an unknown name does.
        const auto other = pets.find(verb.other);
        RunScenarioVerb(verb, found->second, other == pets.end() ? nullptr : other->second);
    }
    // ---- paired fights and tugging ----
    for (const ScenarioVerb& verb : scenario.pairs) {
        const auto found = pets.find(verb.pet);
        if (verb.frame != frame || found == pets.end())
            continue;
        const auto other = pets.find(verb.other);
        RunPairVerb(verb, found->second, other == pets.end() ? nullptr : other->second);
    }
    for (const ScenarioEvent& event : scenario.events) {
        const auto found = pets.find(event.pet);
        const auto other = pets.find(event.other);
        if (event.frame != frame || found == pets.end() || other == pets.end())
            continue;
        // The other pet fills both sprite arguments, where spray passes the toy and the hand.
        found->second->PushEvent(static_cast<EventName>(event.event), other->second, other->second,
                                 -1);
    }
    // ---- plans defendToy to investigateSprite ----
    for (const ScenarioGoal& goal : scenario.goalCues) {
        const auto found = pets.find(goal.pet);
        if (goal.frame != frame || found == pets.end())
            continue;
        PetSprite* pet = found->second;
        // The last match wins: "self" or a toy on the desktop is tried first, and then a pet of
        // that name replaces it. So a pet's name beats a toy's, and a target that matches nothing
        // skips the goal.
        OrboSprite* target = goal.target == "self" ? pet : ToyNamed(goal.target);
        if (const auto other = pets.find(goal.target); other != pets.end())
            target = other->second;
        if (!target)
            continue;
        // Done before AddGoal, so the pet already has the target when the goal is added.
        if (goal.held && !pet->AmIAttachedToSprite1(target))
            pet->AttachSprite(target, pet->MapFromUBall(3), 0, -1, nullptr, false);
        // Filled only when the target is a pet, itself included; for a toy the goal gets null
        // here.
        OrboSprite* second = dynamic_cast<PetSprite*>(target) ? target : nullptr;
        pet->AddGoal(static_cast<PetGoalName>(goal.goal), 99, target, second, goal.p[0], goal.p[1],
                     goal.p[2]);
    }
}
