// Loading a creature's scripts: the breed's child merged over the species' master, the
// transition table built from them, and a toy's downloaded scripts coming and going.

#include "creature/ScriptActions.h"
#include "creature/ScriptQueues.h"
#include "tests/creature/ModelTextTest.h"
#include "tests/creature/ScriptTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using modeltext::ErrorOf;
using scripttest::Bytes;
using scripttest::FakeHost;
using scripttest::W;

namespace {

// Neutrals 2 -> 3 -> 4 -> 5 -> 2 in a ring of transitions; 0 is the default.
const char* const kMaster = "neutrals 6\ndefault 0\nany 1\nextra 0\n"
                            "action 0 from 2 to 2\nscript 10 end\n"
                            "action 1 from 2 to 3 transition 1\nscript 20 end\n"
                            "action 2 from 3 to 4 transition 1\nscript 30 end\n"
                            "action 3 from 4 to 5 transition 1\nscript 40 end\n"
                            "action 4 from 5 to 2 transition 1\nscript 50 end\n"
                            "action 5 from 5 to 5 glue -2\nscript 60 end\n";

// Replaces action 5, adds 6 and 7, and brings a header of its own.
const char* const kChild = "neutrals 7\ndefault 2\nany 1\nextra 0\n"
                           "action 5 from 5 to 5\nscript 65 66 end\n"
                           "action 6 from 6 to 2 transition 1\nscript 70 end\n"
                           "action 7 from 2 to 6 transition 1\nscript 71 end\n";

// A toy's scripts: an extra neutral reached from 2, a record that replaces main action 5
// and is the transition 2 -> 5, one that takes the 2 -> 3 cell from action 1, and an idle.
const char* const kToy = "neutrals 6\ndefault 0\nany 1\nextra 1\n"
                         "action 100000 from 2 to 20000 transition 1\nscript 20000 end\n"
                         "action 100001 from 20000 to 5 transition 1\nscript 20001 end\n"
                         "action 5 from 2 to 5 transition 1\nscript 20002 end\n"
                         "action 100002 from 2 to 2\nscript 20003 end\n"
                         "action 100003 from 2 to 3 transition 1\nscript 20004 end\n";

// Keeps just the words that ScriptWords::IsFrame accepts, so a test can compare frame numbers
// without spelling out control words: "script 65 66 end" gives {65, 66}.
std::vector<int32_t> Frames(std::span<const int32_t> script) {
    std::vector<int32_t> frames;
    for (int32_t word : script)
        if (ScriptWords::IsFrame(word))
            frames.push_back(word);
    return frames;
}

// Each test gets its own master file and empty tables. The member order matters: queues is built
// from actions and host, so both must be declared before it.
class ScriptLoad : public modeltext::ModelTexts {
protected:
    // Room for 500 words on a stack, six nested stacks and five layers. The stacks are set up
    // before a test's first load.
    ScriptLoad() { queues.InitStacks(500, 6, 5); }

    // Reads master at the time of the call, so a test can point it at another file first. A null
    // child loads the master alone.
    void Load(const char* child = nullptr) {
        queues.LoadScripts(master.c_str(), child, {}, nullptr);
    }

    std::string master = Write("KboFiles/Pup/Pup.scp", Bytes(kMaster));
    FakeHost host;
    ScriptActions actions;
    ScriptQueues queues{actions, host};
};

} // namespace

// The child's actions are matched to the master's by number: 5 replaces, 6 and 7 are added, so 6 +
// 2 = 8 actions remain.
TEST_F(ScriptLoad, ChildReplacesAndExtendsTheMaster) {
    std::string child = Write("KboFiles/Pup/Breed.scp", Bytes(kChild));
    Load(child.c_str());

    EXPECT_EQ(actions.GetActionCount(), 8);
    EXPECT_EQ(actions.GetNeutralCount(), 7); // the child's header wins
    EXPECT_EQ(actions.GetDefaultNeutral(), 2);
    // A replaced action takes the child's script whole, so the master's frame 60 is gone, while
    // action 4, which the child doesn't mention, keeps its 50.
    EXPECT_EQ(Frames(actions.GetScript(5, 0)), (std::vector<int32_t>{65, 66}));
    EXPECT_EQ(Frames(actions.GetScript(4, 0)), (std::vector<int32_t>{50}));
    EXPECT_EQ(Frames(actions.GetScript(7, 0)), (std::vector<int32_t>{71}));
    // The table is built from the merged actions: 2 to 6 comes from the child's action 7, 5 to 2
    // from the master's action 4.
    EXPECT_EQ(actions.GetTransitions().Get(2, 6), 7);
    EXPECT_EQ(actions.GetTransitions().Get(5, 2), 4);
    // After a load the queue stands at the merged default neutral, here the child's 2 and not the
    // master's 0.
    EXPECT_EQ(queues.GetCurNeutralPos(), 2);
    EXPECT_EQ(queues.GetLastPushedNeutralPos(), 2);
    EXPECT_EQ(host.loads, 1);
}

// A breed without scripts of its own is normal, so an absent child leaves the six master actions
// as they are; without a master there is nothing to merge into.
TEST_F(ScriptLoad, MissingChildIsSkippedMissingMasterIsAnError) {
    Load("\\KboFiles\\Pup\\Absent.scp");
    EXPECT_EQ(actions.GetActionCount(), 6);
    EXPECT_EQ(Frames(actions.GetScript(5, 0)), (std::vector<int32_t>{60}));

    master = "\\KboFiles\\Absent.scp";
    EXPECT_NE(ErrorOf([&] { Load(); }), ErrNone);
    EXPECT_EQ(actions.GetActionCount(), 6); // the loaded table stays
}

// The first load puts six actions in place, so a child merged only in part would show up as a
// changed action or neutral count.
TEST_F(ScriptLoad, BadChildFailsTheWholeLoadAndKeepsTheOldTable) {
    Load();
    std::string wrongMaker = Bytes(kChild);
    wrongMaker[0] = 'X';
    // The bad record follows the child's valid ones, so the failure comes from a file whose
    // earlier records could be merged.
    std::string negativeId = Bytes(std::string(kChild) + "action -3 from 2 to 2\nscript 9 end\n");
    // The child's header declares 7 neutrals, 0 to 6, so 99 has no place in the transition table.
    std::string badTransition =
        Bytes(std::string(kChild) + "action 8 from 2 to 99 transition 1\nscript 9 end\n");
    struct Case {
        std::string bytes;
        ErrorType error;
    };
    for (const Case& c :
         {Case{wrongMaker, ErrIncompatibleVersion}, Case{negativeId, ErrDataCorruption},
          Case{badTransition, ErrDataCorruption}}) {
        std::string child = Write("KboFiles/Pup/Bad.scp", c.bytes);
        std::string param;
        // The error names the child's path and not the master's, which tells the user which of the
        // two files is bad.
        EXPECT_EQ(ErrorOf([&] { Load(child.c_str()); }, &param), c.error);
        EXPECT_EQ(param, child);
        EXPECT_EQ(actions.GetActionCount(), 6);
        EXPECT_EQ(actions.GetNeutralCount(), 6);
    }
}

// Actions 1 and 6 both lead from 2 to 3; the cell keeps the earlier one. A downloaded script
// differs: it takes over a main cell.
TEST_F(ScriptLoad, FirstOfTwoTransitionsForOnePairIsUsed) {
    master = Write("KboFiles/Two.scp", Bytes(std::string(kMaster) +
                                             "action 6 from 2 to 3 transition 1\nscript 9 end\n"));
    Load();
    EXPECT_EQ(actions.GetTransitions().Get(2, 3), 1);
}

TEST_F(ScriptLoad, DownloadedScriptsComeAndGo) {
    Load();
    std::string toy = Write("KboFiles/Toy.scp", Bytes(kToy));
    ASSERT_TRUE(queues.LoadDownloadedScripts(toy.c_str(), true, nullptr));
    EXPECT_EQ(host.frameLoads, 1);

    // The toy has five records, but the one numbered 5 stands in for a main action and isn't
    // counted as an added one.
    EXPECT_EQ(actions.GetDownloadedCount(), 4);
    EXPECT_TRUE(actions.IsOKNeutral(20000));
    for (int32_t id : {100000, 100001, 100002, 100003})
        EXPECT_TRUE(actions.IsOKAction(id)) << id;
    EXPECT_FALSE(actions.IsOKAction(100004));
    EXPECT_EQ(Frames(actions.GetScript(100002, 0)), (std::vector<int32_t>{20003}));
    EXPECT_EQ(Frames(actions.GetScript(5, 0)), (std::vector<int32_t>{20002}));
    EXPECT_EQ(actions.GetTransitions().Get(2, 20000), 100000);
    // The replaced main action keeps its own number in the table, not the next downloaded
    // number (which belongs to the idle 100002).
    EXPECT_EQ(actions.GetTransitions().Get(2, 5), 5);
    // Action 1 held this cell; the toy's transition takes it for as long as the toy is loaded.
    EXPECT_EQ(actions.GetTransitions().Get(2, 3), 100003);

    queues.UnloadDownloadedScripts();
    EXPECT_FALSE(actions.HasDownloadedScripts());
    EXPECT_FALSE(actions.IsOKNeutral(20000));
    EXPECT_TRUE(actions.IsOKNeutral(5));
    EXPECT_FALSE(actions.IsOKAction(100000));
    // The main script of action 5 was only covered by the toy's, so unloading brings frame 60
    // back.
    EXPECT_EQ(Frames(actions.GetScript(5, 0)), (std::vector<int32_t>{60}));
    // The main-to-main cells the toy took are given back.
    EXPECT_EQ(actions.GetTransitions().Get(2, 3), 1);
    // The master has no transition from 2 to 5, so the cell returns to 0, the mark of an empty
    // cell.
    EXPECT_EQ(actions.GetTransitions().Get(2, 5), 0);
    EXPECT_GE(host.frameUnloads, 2);
}

// A good toy is loaded first, so the first failing load must also remove what was there, giving
// back action 5 and the 2 to 3 cell.
TEST_F(ScriptLoad, FailedDownloadLeavesNothingAndRecordsTheError) {
    Load();
    std::string good = Write("KboFiles/Toy.scp", Bytes(kToy));
    ASSERT_TRUE(queues.LoadDownloadedScripts(good.c_str(), false, nullptr));

    std::string bytes = Bytes(kToy);
    bytes[bytes.size() - 10] ^= 1; // the trailer
    std::string bad = Write("KboFiles/Bad.scp", bytes);
    // The header allows one extra neutral, 20000, so a transition to 20001 is out of range
    // although the records before it are valid.
    std::string unknownNeutral = Write(
        "KboFiles/Far.scp", Bytes(std::string(kToy) + "action 100004 from 2 to 20001 transition 1\n"
                                                      "script 1 end\n"));
    // ErrNone here means that the exact code is left open: the absent file must record some error,
    // whichever it is.
    struct Case {
        std::string path;
        ErrorType error;
    };
    for (const Case& c :
         {Case{bad, ErrIncompatibleVersion}, Case{unknownNeutral, ErrDataCorruption},
          Case{"\\KboFiles\\Absent.scp", ErrNone}}) {
        // Cleared on each pass, or the error left by the previous case could satisfy the check.
        XApex::lastClearedError = ErrNone;
        EXPECT_FALSE(queues.LoadDownloadedScripts(c.path.c_str(), false, nullptr)) << c.path;
        EXPECT_FALSE(actions.HasDownloadedScripts());
        // A failed download returns false and leaves no pending error; the code is found in
        // lastClearedError instead.
        EXPECT_EQ(XApex::theirError, ErrNone);
        if (c.error != ErrNone)
            EXPECT_EQ(XApex::lastClearedError, c.error) << c.path;
        else
            EXPECT_NE(XApex::lastClearedError, ErrNone);
        EXPECT_EQ(Frames(actions.GetScript(5, 0)), (std::vector<int32_t>{60}));
        EXPECT_EQ(actions.GetTransitions().Get(2, 3), 1);
    }
}
