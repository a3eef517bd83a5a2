/*
 * Searches the sprites on the stage by their adjective values and answers questions about pets,
 * mice, toys and who holds what. A search reads its conditions from a variable argument list,
 * filters the stage list, scores what is left and returns the best match or matches. The finders
 * for pets, mice and toys are built on that search, so they share its random order of results.
 * They work on the global stage, cursor, limbo and desktop sprites and keep no state of their own.
 */
#include "creature/StageQueries.h"

#include "engine/XStage.h"
#include "pet/PetSprite.h"
#include "platform/Chance.h"
#include "playpen/CursorSprite.h"
#include "playpen/MouseSprite.h"
#include "playpen/PenSprites.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// One condition of a search; an object has to pass all of them. Score defines the comparison codes
// 0 to 5.
struct Term {
    int adjective;
    int comparison;
    int value;
};

struct Candidate {
    OrboSprite* sprite;
    int score;
};

// Terms come as triples of int, and a negative adjective ends them. A caller must pass that end
// mark, because the next adjective is fetched after each triple, even after the last one that
// kMaxTerms allows.
std::vector<Term> ReadTerms(int adjective, va_list terms) {
    std::vector<Term> list;
    while (adjective >= 0 && static_cast<int>(list.size()) < stagequery::kMaxTerms) {
        Term t;
        t.adjective = adjective;
        t.comparison = va_arg(terms, int);
        t.value = va_arg(terms, int);
        list.push_back(t);
        adjective = va_arg(terms, int);
    }
    return list;
}

// Returns 0 for a rejected object, otherwise a positive rank that starts at 100. Equality tests
// leave the rank alone, while the other comparisons shift it by how far the value lies from the
// target.
int Score(const OrboSprite& s, const std::vector<Term>& terms) {
    int score = 100;
    for (const Term& t : terms) {
        const int v = s.GetAdjValue(static_cast<EAdj>(t.adjective));
        bool pass = false;
        switch (t.comparison) {
        case 0:
            pass = v == t.value;
            break;
        case 1:
            pass = v != t.value;
            break;
        // Near matches, within 10 or 20, lose their distance. With target 50 and comparison 2, a
        // value of 57 scores 93 and a value of 61 is rejected.
        case 2:
        case 3: {
            const int distance = std::abs(v - t.value);
            pass = distance <= (t.comparison == 2 ? 10 : 20);
            if (pass)
                score -= distance;
            break;
        }
        // At least the target: the surplus is added, so 120 against 99 turns 100 into 121 and
        // larger values rank higher.
        case 4:
            pass = v >= t.value && score != 0;
            if (pass)
                score += v - t.value;
            break;
        // At most the target: the gap is added, so 30 against 99 turns 100 into 169 and smaller
        // values rank higher.
        case 5:
            pass = v <= t.value && score != 0;
            if (pass)
                score += t.value - v;
            break;
        default: // an unknown comparison matches nothing
            break;
        }
        if (!pass || score < 0)
            score = 0;
        if (score == 0)
            return 0; // nothing brings a rejected object back
    }
    return score;
}

// With a parent, only its direct children qualify and limbo is not looked at. Without one, any
// object outside limbo does. Use orbo only when the result is true, since it may be set before a
// later test fails.
bool Eligible(XSprite* sprite, OrboSprite* parent, OrboSprite*& orbo) {
    if (!sprite || !sprite->GetIsOrboSprite() || sprite->GetShouldIBeDeleted())
        return false;
    orbo = dynamic_cast<OrboSprite*>(sprite);
    if (!orbo)
        return false;
    if (parent)
        return orbo->GetParent() == parent;
    return !AmIOrMyParentInLimbo(orbo);
}

// Every candidate with its score, in stage order.
std::vector<Candidate> Candidates(OrboSprite* parent, const std::vector<Term>& terms) {
    std::vector<Candidate> found;
    if (!XStage::theirStage)
        return found;
    XSprite* const* list = XStage::theirStage->GetSpriteList();
    const int count = XStage::theirStage->GetSpriteNum();
    for (int i = 0; i < count; ++i) {
        OrboSprite* orbo = nullptr;
        if (!Eligible(list[i], parent, orbo))
            continue;
        if (int score = Score(*orbo, terms); score > 0)
            found.push_back({orbo, score});
    }
    return found;
}

// Writes null to the places from from up to max, so a caller's array holds no stale pointers
// behind the results. A null out is left alone.
void Clear(OrboSprite** out, int from, int max) {
    for (int i = std::max(from, 0); out && i < max; ++i)
        out[i] = nullptr;
}

vlbool IsType(const OrboSprite* s, EType type) {
    return s && s->GetAdjValue(kAdjType) == type;
}

// Runs a search for one object type with room for max.
int ByType(OrboSprite* parent, OrboSprite** out, int max, EType type) {
    return GetNOrboByAdj(parent, out, max, kAdjType, 0, static_cast<int>(type), -1);
}

} // namespace

// The strict comparison keeps the earliest object in stage order when scores are equal. Unlike the
// search for several, this one involves no chance. Null means that nothing matched.
OrboSprite* Get1OrboByAdj(OrboSprite* parent, int adjective, ...) {
    va_list args;
    va_start(args, adjective);
    std::vector<Term> terms = ReadTerms(adjective, args);
    va_end(args);
    OrboSprite* best = nullptr;
    int bestScore = 0;
    for (const Candidate& c : Candidates(parent, terms))
        if (c.score > bestScore) {
            best = c.sprite;
            bestScore = c.score;
        }
    return best;
}

int GetNOrboByAdj(OrboSprite* parent, OrboSprite** out, int max, int adjective, ...) {
    va_list args;
    va_start(args, adjective);
    int n = RealGetNOrboByAdj(parent, out, max, adjective, args);
    va_end(args);
    return n;
}

// Returns how many places were filled, at most max, and sets the rest to null. The va_list is used
// up here, so the caller may do nothing more with it than va_end.
int RealGetNOrboByAdj(OrboSprite* parent, OrboSprite** out, int max, int adjective, va_list args) {
    std::vector<Term> terms = ReadTerms(adjective, args);
    if (!out || max <= 0)
        return 0;
    std::vector<Candidate> found = Candidates(parent, terms);
    // Best first; among equals the stage order stays.
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    const int kept = std::min(static_cast<int>(found.size()), max);
    // Callers must not read the order as a ranking: with five matches and max 2, the two best come
    // back in either order. From kMaxToys results upward the score order stays.
    if (kept < stagequery::kMaxToys && kept > 1) {
        // The best are chosen, but handed back shuffled.
        std::vector<bool> taken(static_cast<size_t>(kept), false);
        // Each place draws a random index and moves on to the next free one, wrapping round. With
        // three kept and index 2 taken, a draw of 2 leads to 0. Fewer than kept entries are taken
        // at this point, so the inner loop ends.
        for (int place = 0; place < kept; ++place) {
            int j = XRand() % kept;
            while (taken[static_cast<size_t>(j)])
                j = (j + 1) % kept;
            taken[static_cast<size_t>(j)] = true;
            out[place] = found[static_cast<size_t>(j)].sprite;
        }
    } else {
        for (int i = 0; i < kept; ++i)
            out[i] = found[static_cast<size_t>(i)].sprite;
    }
    Clear(out, kept, max);
    return kept;
}

vlbool IsThisAPet(const OrboSprite* s) {
    return IsType(s, kTypeCat) || IsType(s, kTypeDog);
}

vlbool IsThisACat(const OrboSprite* s) {
    return IsType(s, kTypeCat);
}

vlbool IsThisADog(const OrboSprite* s) {
    return IsType(s, kTypeDog);
}

vlbool IsThisAMse(const OrboSprite* s) {
    return IsType(s, kTypeMouse);
}

vlbool GetHeldByCursor(const OrboSprite* s) {
    return s && s->GetIsOrboSprite() && g_CursorSprite && s->GetGrabbing() == g_CursorSprite;
}

// Looks two levels up: the parent or the parent's parent may be the limbo sprite. Something nested
// deeper is not found, and a sprite without a parent is not in limbo.
vlbool AmIOrMyParentInLimbo(const OrboSprite* s) {
    if (!s || !g_LimboSprite)
        return false;
    XSprite* parent = s->GetParent();
    if (!parent)
        return false;
    return parent == g_LimboSprite || parent->GetParent() == g_LimboSprite;
}

// Dogs come before cats, up to two of each, so with max 2 and two dogs no cat is returned. Unused
// places are null.
int GetAllPets(OrboSprite* parent, PetSprite** out, int max) {
    if (!out || max <= 0)
        return 0;
    std::fill(out, out + max, nullptr);
    OrboSprite* dogs[2];
    OrboSprite* cats[2];
    const int nDogs = ByType(parent, dogs, 2, kTypeDog);
    const int nCats = ByType(parent, cats, 2, kTypeCat);
    int n = 0;
    // One index runs over both arrays: with one dog, i = 1 reads cats[0].
    for (int i = 0; i < nDogs + nCats && n < max; ++i)
        if (auto* pet = dynamic_cast<PetSprite*>(i < nDogs ? dogs[i] : cats[i - nDogs]))
            out[n++] = pet;
    return n;
}

int GetAllPetsAndMice(OrboSprite* parent, OrboSprite** out, int max) {
    if (!out || max <= 0)
        return 0;
    std::fill(out, out + max, nullptr);
    // Three searches of two fit exactly. Each one starts where the last stopped and writes both of
    // its places, so the last reaches found[5] at most.
    OrboSprite* found[6];
    int total = ByType(parent, found, 2, kTypeDog);
    total += ByType(parent, found + total, 2, kTypeCat);
    total += ByType(parent, found + total, 2, kTypeMouse);
    const int n = std::min(total, max);
    std::copy(found, found + n, out);
    return n;
}

// The result can be larger than max, so a caller must limit its loop to its own array. A null out
// just counts, and places beyond the results are not cleared.
int GetAllPetsOnStage(OrboSprite* parent, PetSprite** out, int max) {
    PetSprite* pets[4];
    OrboSprite* dogs[2];
    OrboSprite* cats[2];
    const int nDogs = ByType(parent, dogs, 2, kTypeDog);
    const int nCats = ByType(parent, cats, 2, kTypeCat);
    int found = 0;
    for (int i = 0; i < nDogs + nCats; ++i) {
        auto* pet = dynamic_cast<PetSprite*>(i < nDogs ? dogs[i] : cats[i - nDogs]);
        if (pet && pet->GetOnStage())
            pets[found++] = pet;
    }
    // The answer is how many there are; only the places the caller has are written.
    if (out)
        std::copy(pets, pets + std::clamp(found, 0, std::max(max, 0)), out);
    return found;
}

// Mice waiting in their hole are left out. As with the pets on stage, the count can exceed max and
// unused places stay as they were.
int GetAllMiceOnStage(OrboSprite* parent, MouseSprite** out, int max) {
    OrboSprite* mice[2];
    const int total = GetAllMice(parent, mice, 2);
    int found = 0;
    for (int i = 0; i < total; ++i) {
        auto* mouse = dynamic_cast<MouseSprite*>(mice[i]);
        if (!mouse || mouse->GetCurState() == MouseSprite::kStateWaitInHole)
            continue;
        if (out && found < max)
            out[found] = mouse;
        ++found;
    }
    return found;
}

int GetAllMice(OrboSprite* parent, OrboSprite** out, int max) {
    return ByType(parent, out, max, kTypeMouse);
}

// Kinds 11 and 18 are excluded. Setting all adds conditions: kind 21 is excluded too, and the size
// must be at most 99.
int GetAllToys(OrboSprite* parent, OrboSprite** out, int max, vlbool all) {
    if (!out || max <= 0)
        return 0;
    // The search always has room for 40; only what fits the caller's array is copied.
    OrboSprite* found[stagequery::kMaxToys];
    int total =
        all ? GetNOrboByAdj(parent, found, stagequery::kMaxToys, kAdjType, 0, kTypeToy, kAdjKind, 1,
                            11, kAdjKind, 1, 18, kAdjKind, 1, 21, kAdjSize, 5, 99, -1)
            : GetNOrboByAdj(parent, found, stagequery::kMaxToys, kAdjType, 0, kTypeToy, kAdjKind, 1,
                            11, kAdjKind, 1, 18, -1);
    // With fewer than kMaxToys matches the list is already shuffled, so cutting it here gives a
    // random choice. Passing max to the search instead would favour the top scores, or the first
    // in stage order among equals.
    const int n = std::min(total, max);
    std::copy(found, found + n, out);
    Clear(out, n, max);
    return n;
}

// kTypeNone accepts either kind of pet. A null pet excludes nobody, so the first pet found is
// returned.
OrboSprite* GetOtherPetSprite(OrboSprite* pet, EType type) {
    PetSprite* pets[2];
    const int n = GetAllPets(nullptr, pets, 2);
    for (int i = 0; i < n; ++i)
        if (pets[i] != pet && (type == kTypeNone || IsType(pets[i], type)))
            return pets[i];
    return nullptr;
}

OrboSprite* Get1OrboByGrabbing() {
    if (!XStage::theirStage)
        return nullptr;
    XSprite* const* list = XStage::theirStage->GetSpriteList();
    for (int i = 0; i < XStage::theirStage->GetSpriteNum(); ++i)
        if (list[i]->GetIsOrboSprite())
            if (auto* orbo = dynamic_cast<OrboSprite*>(list[i]); GetHeldByCursor(orbo))
                return orbo;
    return nullptr;
}

// The cursor is asked first, and it counts as its own holder. After that, the holder is a pet or
// mouse directly under the desktop sprite whose control sprite is s.
OrboSprite* GetSpriteHoldingThis(OrboSprite* s) {
    if (!s)
        return nullptr;
    if (GetHeldByCursor(s) || (g_CursorSprite && s == g_CursorSprite))
        return g_CursorSprite;
    OrboSprite* holders[4];
    const int n = GetAllPetsAndMice(g_DesktopSprite, holders, 4);
    for (int i = 0; i < n; ++i)
        if (holders[i]->GetControlSprite() == s)
            return holders[i];
    return nullptr;
}

// The search has no parent, so pets in limbo do not get the event. except applies to pets only;
// mice hear of nothing but destruction.
void PushEventToAllKibo(EventName event, OrboSprite* subject, OrboSprite* object,
                        OrboSprite* except) {
    PetSprite* pets[2];
    const int n = GetAllPets(nullptr, pets, 2);
    // Only a destroyed subject sends its id along; in other cases the value is -1.
    const int16_t value = event == kEventDestroyed && subject ? subject->GetUniqueID() : -1;
    for (int i = 0; i < n; ++i)
        if (pets[i] != except)
            pets[i]->PushEvent(event, subject, object, value);
    if (event != kEventDestroyed)
        return;
    OrboSprite* mice[2];
    const int m = GetAllMice(nullptr, mice, 2);
    for (int i = 0; i < m; ++i)
        if (auto* mouse = dynamic_cast<MouseSprite*>(mice[i]))
            mouse->HandleSpriteDestroyed(subject);
}
