#pragma once
// The parsed model text of one creature: which spheres are drawn in which colours, outlines,
// fuzz and textures, which spheres are added to the recorded ones and where, the lines that
// join spheres, body-part groups, key spheres, eyes, whiskers, paint spots, the tail, how
// the species' body is stretched, and the behaviour numbers the pet reads.
//
// Sphere numbers: 0 to n-1 are the base spheres of the frame data (n at most 67), n to n+74
// the added spheres in their order, so every per-sphere table has 142 entries. A breed's
// text names its species' master text, which is parsed first; the breed's own sections then
// replace the master's one by one. Model texts come from modules and files: a text that
// would write past a table, names a sphere outside the tables or holds a number too large
// is refused with error 9 naming the text.

#include "creature/BallState.h"
#include "creature/CordixCache.h"
#include "engine/Xtexture.h"

#include <memory>
#include <vector>

class XGloobsDataBase;
class XLibraryList;
class XTailCordix;

namespace CordixLimits {
constexpr int kMaxBaseBalls = 67;
constexpr int kMaxAddBalls = 75;
constexpr int kMaxBalls = kMaxBaseBalls + kMaxAddBalls; // 142
constexpr int kMaxTextures = 50;
constexpr int kMaxFactors = 100;
constexpr int kMaxWhiskers = 16;
constexpr int kMaxLinesPerBall = 16;
constexpr int kMaxWhiskersPerBall = 8;
constexpr int kNumKeyBalls = 12;
constexpr int kNumBodyParts = 10;
constexpr int kMaxAddGroups = 16;
// The body-part list read from "[Head Balls]"; list 9 is the one only added spheres join.
constexpr int kHeadList = 8;
constexpr int kNameSize = 100;
constexpr int kPathSize = 260;
} // namespace CordixLimits

struct TextureLookup {
    int singleColor = 1;
    std::unique_ptr<XTexture> texture; // none when the slot is empty

    void Clear();
};

// One spot painted on a sphere.
struct PaintSpot {
    float direction[3] = {0, 0, 0}; // unit vector in the sphere's own frame
    int diameterPercent = 0;        // of the sphere's diameter
    // Geometry for the sphere diameter it was last worked out for (-1: none yet).
    int cachedDiameter = -1;
    int halfDiameter = 0;
    int spotDiameter = 0;
    int offset[3] = {0, 0, 0};
    int textureIndex = -1;
    int color = 244;
    int frontOnly = 1;
    int colorGroup = -1;
    // What the circle is drawn with.
    int drawColor = 244;
    int outlineColor = 244;
    int fuzz = 0;
    int outline = -1;
    // Where its texture is read, moved along with its sphere's turning texture.
    int textureScroll[2] = {0, 0};

    // Fills the geometry cache for a sphere of diameter pixels: the spot's diameter and its
    // centre's offset from the sphere's centre, in the sphere's own frame.
    void ComputeGeometry(int diameter);
    void ForgetGeometry() { cachedDiameter = -1; }
};

struct TextureInfo {
    int textureIndex = -1;
    int rotate = 1; // the texture turns with the sphere
    std::vector<PaintSpot> spots;

    void Clear();
};

struct CordixLine {
    int start = 0;
    int end = 0;
    int fuzz = 0;
    int startThickness = 0;
    int endThickness = 0;
    int color = 0; // -1: the start sphere's colour
    int leftColor = 0;
    int rightColor = 0;
    int spare = 0;
};

struct Whisker {
    int start = 0;
    int end = 0;
    int color = 0;
};

// The lines (or whiskers) that touch one sphere.
template <int N>
struct BallIndexList {
    int count = 0;
    unsigned char items[N] = {};
};

struct BrainFactor {
    int center = 50;
    int defaultValue = 15;
    int rate = 10;
    int movementType = 1;
    int weight = 1;
};

struct BallMove {
    int ball = 0;
    int dx = 0;
    int dy = 0;
    int dz = 0;
    int reference = 0;
};

struct BallProject {
    int from = 0;
    int to = 0;
    int percent = 0;
};

// One added sphere ([Add Ball]).
struct BallAdded {
    int base = 0; // a base sphere or an earlier added sphere
    int x = 0;
    int y = 0;
    int z = 0;
    int color = 0;
    int outlineColor = 0;
    int fuzz = 0;
    int group = 0; // colour group
    int outline = 0;
    int ballSize = 0;
    int bodyArea = 0;
    int addGroup = 0; // 0 always present, 1 to 15 grown and shrunk by the scripts
    int texture = -1;
    int sizeFrom = -1;
    int realBase = -1; // the base followed down to a base sphere; -1 without frame data
};

// Table 2's one-number values (but the sphere count and the extensions).
struct CordixValues {
    int skeletonType = -1;
    int species = 0; // 0 other, 1 cat, 2 dog
    int drawCordixBeforeGloobs = 1;
    int circleRenderMode = 0;
    int lineRenderMode = 0;
    int vocalType = 0;
    int swatType = 0;
    int singType = 0;
    int extraSounds = 0;
    int learningRate = 0;
    int numTricks = 0;
    int favoriteToy = 0;
    int clumsiness = 0;
    int jumpToCeiling = 0;
    int minBallScale = 0;
    int maxBallScale = 0;
    int minMasterScale = 0;
    int maxMasterScale = 0;
    int defaultGlueBall = 0;
    int zShadeSlope = 0;
};

// The body stretches a blend mixes by age.
struct CordixExtensions {
    int bodyExtension = 0;
    int faceExtension = 0;
    int earExtension = 100;
    int legExtension[2] = {0, 0};      // front, hind
    int headEnlargement[2] = {100, 0}; // size percent, balance
    int feetEnlargement[2] = {100, 0}; // size percent, balance
    int defaultScales[2] = {100, 130}; // pet scale, sphere scale (percent)
};

// What a blend takes whole from the first model: looks, lines, keys and body parts.
struct CordixLook {
    CordixValues values;
    char breedName[CordixLimits::kNameSize] = {};
    char littleOnePath[CordixLimits::kPathSize] = {};
    char additionalFramesPath[CordixLimits::kPathSize] = {};
    int alignToFoodOffset[2] = {0, 0};
    int locomoteTypes[2] = {0, 0};
    int tongueBalls[2] = {-1, -1};
    int headRotationLimits[2] = {-80, 80};
    int headTiltLimits[2] = {-75, 75};
    int eyes[2] = {-1, -1};   // right, left
    int irises[2] = {-1, -1}; // right, left
    int eyelidColor = 244;
    int parsedEyelidColor = 244;
    int eyelidColorGroup = -1;
    int keyBalls[CordixLimits::kNumKeyBalls] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool tongueFlag = false;        // keys 4 and 5 given
    bool tongueAndKey6Flag = false; // and key 6
    bool tongueAndRootFlag = false; // and key 3
    bool doNotLayer[CordixLimits::kMaxBalls] = {};
    bool bodyParts[CordixLimits::kNumBodyParts][CordixLimits::kMaxBalls] = {};
    int bodyPartCounts[CordixLimits::kNumBodyParts] = {};
    bool omitted[CordixLimits::kMaxBalls] = {};
    int lineCount = 0;
    CordixLine lines[CordixLimits::kMaxBalls];
    BallIndexList<CordixLimits::kMaxLinesPerBall> ballLines[CordixLimits::kMaxBalls];
    int ballColor[CordixLimits::kMaxBalls];
    int parsedBallColor[CordixLimits::kMaxBalls];
    int outlineColor[CordixLimits::kMaxBalls];
    int outlineType[CordixLimits::kMaxBalls];
    int colorGroup[CordixLimits::kMaxBalls] = {};
    Whisker whiskers[CordixLimits::kMaxWhiskers];
    BallIndexList<CordixLimits::kMaxWhiskersPerBall> ballWhiskers[CordixLimits::kMaxBalls];

    CordixLook();
};

// What a blend mixes from both models by percentage.
struct CordixGrowth {
    char soundsPath[CordixLimits::kPathSize] = "sounds";
    BrainFactor factors[CordixLimits::kMaxFactors];
    CordixExtensions extensions;
    int thinDeltas[CordixLimits::kMaxBalls] = {};
    int fatDeltas[CordixLimits::kMaxBalls] = {};
    int moveCount = 0;
    BallMove moves[CordixLimits::kMaxBalls];
    bool sizeFromFlag = false;
    int addCount = 0;
    int addGroupCount = 0;
    BallAdded added[CordixLimits::kMaxAddBalls];
    int projectCount = 0;
    BallProject projects[CordixLimits::kMaxBalls];
    bool projectsInvolveAdded = false;
    int fuzz[CordixLimits::kMaxBalls];
    int sizeDifference[CordixLimits::kMaxBalls] = {};
    int pettingFuzz[CordixLimits::kMaxBalls] = {};

    CordixGrowth();
};

// Names one integer field of an added sphere, so that one routine serves the override
// sections of base and added spheres alike.
class BallAddRef {
public:
    virtual ~BallAddRef() = default;
    virtual int& Field(BallAdded& record) const = 0;
};

class BallAddRef_ballSize : public BallAddRef {
public:
    int& Field(BallAdded& record) const override { return record.ballSize; }
};

class BallAddRef_fuzz : public BallAddRef {
public:
    int& Field(BallAdded& record) const override { return record.fuzz; }
};

class BallAddRef_outlineColor : public BallAddRef {
public:
    int& Field(BallAdded& record) const override { return record.outlineColor; }
};

class Cordix : public CordixCache {
public:
    explicit Cordix(const XLibraryList* modules);
    Cordix(const Cordix&) = delete;
    Cordix& operator=(const Cordix&) = delete;
    ~Cordix();

    // Defaults, then the text at path (and the master it names) with the seed (0: a fresh
    // one). gloobs is the frame data the model serves, or null.
    void LoadCordixFile(const char* path, XGloobsDataBase* gloobs, unsigned seed);
    // The same without the defaults first.
    void LayerCordixFile(const char* path, XGloobsDataBase* gloobs, unsigned seed);
    void ReallyLoadCordixFile(const char* path, unsigned seed, XGloobsDataBase* gloobs,
                              CordixCache& cache);
    // Every value back to its default; the frame data link and the sphere count stay.
    void SetDefaults();
    void SetGloobs(XGloobsDataBase* gloobs);

    // Blending (CordixBlend.cpp).
    void Copy(const Cordix& source, vlbool full);
    // This model becomes the blend of first and second at percent (0 the first, 100 the
    // second).
    void Average(const Cordix& first, const Cordix& second, int percent);
    void AverageTextureInfo(const Cordix& first, const Cordix& second, int percent);
    void AverageFatList(const Cordix& first, const Cordix& second, int percent);
    void AverageBallMoveList(const Cordix& first, const Cordix& second, int percent);
    void AverageBallAddedList(const Cordix& first, const Cordix& second, int percent);
    void AverageBallProjectList(const Cordix& first, const Cordix& second, int percent);
    // The point between 40 and 60 percent at which a growing pet's voice changes: one draw
    // from the pet's seed, so that it stays put while the pet grows.
    static int VoiceChangePoint(unsigned seed);

    // Override and list sections, shared by the parse and the blend.
    void DoGenOverride(const char* section, CordixCache& cache,
                       int (&table)[CordixLimits::kMaxBalls], const BallAddRef& field);
    void SetRealBaseBall(int addedIndex);
    // Member count of the section's list, or -1 when it is absent (the table untouched).
    int LoadVariableBallList(const char* section, bool (&members)[CordixLimits::kMaxBalls],
                             CordixCache& cache);

    void ClearTextures();
    void ClearTextureInfo();
    void CleanupTextureInfo();
    void CopyTextures(const Cordix& source);
    void CopyTextureInfo(const Cordix& source);
    void SetBrainDefaults();
    void SetKeyBallsDefaults();
    void SetBallInfoDefaults();

    // The texture table entry of a sphere's texture, or null.
    const TextureLookup* GetTextureLookup(int ball) const;
    const TextureLookup& GetDefaultTexture() const { return itsTextures[0]; }
    vlbool IsTongueBall(int ball) const;
    vlbool HasAdditionalFrames() const { return itsLook.additionalFramesPath[0] != '0'; }

    XGloobsDataBase* GetGloobs() const { return itsGloobs; }
    vlbool IsLoaded() const { return itsLoaded; }
    int GetNumGloobs() const { return itsNumGloobs; }
    const XLibraryList* GetLibraryList() const { return itsModules.get(); }
    const CordixLook& Look() const { return itsLook; }
    CordixLook& Look() { return itsLook; }
    const CordixGrowth& Growth() const { return itsGrowth; }
    CordixGrowth& Growth() { return itsGrowth; }
    const TextureLookup& GetTexture(int index) const { return itsTextures[index]; }
    const TextureInfo& GetTextureInfo(int ball) const { return itsTextureInfo[ball]; }
    TextureInfo& GetTextureInfo(int ball) { return itsTextureInfo[ball]; }
    XTailCordix* GetTail() const { return itsTail; }
    const BallState& GetHeadShot() const { return itsHeadShot; }

    // Colours of sphere, line, added-sphere, override and eyelid entries: the system's
    // black, white and two greys move to where this palette keeps them.
    static int RemapColor(int color);

private:
    struct Parse; // the state of reading one text

    void ReadSections(Parse& parse);
    void ReadFactors(Parse& parse);
    void ReadTextureList(Parse& parse);
    void ReadNoTextureRotate(Parse& parse);
    void ReadOneNumberSections(Parse& parse);
    void ReadTextSections(Parse& parse);
    void ReadPairSections(Parse& parse);
    void ReadHeadShot(Parse& parse);
    void ReadEyes(Parse& parse);
    void ReadKeyBalls(Parse& parse);
    void ReadThinFat(Parse& parse);
    void ReadMoves(Parse& parse);
    void ReadAddBalls(Parse& parse);
    void ReadProjections(Parse& parse);
    void ReadBallLists(Parse& parse);
    void ReadCordixLines(Parse& parse);
    void ReadGloobsInfo(Parse& parse);
    void ReadColorOverrides(Parse& parse);
    void ReadAddBallOverrides(Parse& parse);
    void ReadWhiskers(Parse& parse);
    void ReadPaintGloobs(Parse& parse);
    void ReadTail(Parse& parse);
    void FinishParse();

    // The added record a sphere number names; error 9 when it names none.
    BallAdded& AddedRecord(int ball, CordixCache& cache);
    void CleanTextureIndex(int& index) const;
    void SetAddBallsInvolvedInProjections();

    std::unique_ptr<XLibraryList> itsModules;
    TextureLookup itsTextures[CordixLimits::kMaxTextures];
    TextureInfo itsTextureInfo[CordixLimits::kMaxBalls];
    XTailCordix* itsTail = nullptr;
    BallState itsHeadShot;
    XGloobsDataBase* itsGloobs = nullptr;
    vlbool itsLoaded = false;
    int itsNumGloobs = -1;
    CordixLook itsLook;
    CordixGrowth itsGrowth;
    int itsLoadDepth = 0; // masters being read inside one another
};
