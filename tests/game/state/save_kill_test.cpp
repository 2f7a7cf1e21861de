// A save killed at any moment leaves a file that loads: the save before it or
// the save it was writing, never a mix and never nothing; and the backup of
// the previous save is still there until the new save has taken its place.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game/state/SaveGraph.h"
#include "game/state/SaveLoad.h"
#include "tests/game/state/save_fixture.h"
#include "tests/support/process_state.h"

namespace {

using namespace save_test;

// State number `n`: its gold is n and its size changes with n, so a file
// that mixed two saves could not pass for either.
void MakeState(int n) {
    FillState();
    GameState::treasury->goldTotal = static_cast<float>(n);
    for (int i = 0; i < n % 23; ++i) {
        auto bonuses = std::make_shared<List<ItemBonus>>();
        for (int k = 0; k < i % 4; ++k) bonuses->push_back(Bonus(BonusKind::Armor, static_cast<float>(n), true));
        GameState::inventory->push_back(Item(n, "item_" + std::to_string(n), SlotItem::Boots, bonuses));
    }
}

// True when the state is exactly state number `n`.
bool IsState(int n) {
    if (GameState::treasury->goldTotal != static_cast<float>(n)) return false;
    const auto& inventory = *GameState::inventory;
    if (inventory.size() != 2u + static_cast<std::size_t>(n % 23)) return false;
    for (std::size_t i = 2; i < inventory.size(); ++i) {
        if (inventory[i]->nameId != n || inventory[i]->bonuses->size() != (i - 2) % 4) return false;
    }
    return true;
}

using SaveKillTest = testing_support::ProcessStateTest;

TEST_F(SaveKillTest, AKilledSaveLeavesTheOldOrTheNewSave) {
    ScratchFolder folder("save_kill_test");
    const fs::path file = folder / "ssave.bytes";
    MakeState(0);
    ASSERT_TRUE(SaveLoad::SaveParameters(file));

    std::mt19937 rng(20240611);
    int onDisk = 0;
    int backupOnDisk = -1;
    int killedMidway = 0;
    for (int round = 0; round < 30; ++round) {
        int announce[2];
        ASSERT_EQ(::pipe(announce), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves states onDisk+1, onDisk+2, ... announcing each before it starts.
            ::close(announce[0]);
            for (int n = onDisk + 1;; ++n) {
                MakeState(n);
                if (::write(announce[1], &n, sizeof n) != sizeof n) ::_exit(1);
                SaveLoad::SaveParameters(file);
            }
        }
        ::close(announce[1]);
        ::usleep(200 + rng() % 15000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";

        int started = onDisk, n = 0;
        while (::read(announce[0], &n, sizeof n) == sizeof n) started = n;
        ::close(announce[0]);

        SCOPED_TRACE("round " + std::to_string(round) + ", last save started: " + std::to_string(started));
        GameState::NewGame();
        ASSERT_EQ(SaveLoad::LoadParameters(file), SaveLoad::LoadOutcome::Loaded);
        const int loaded = static_cast<int>(GameState::treasury->goldTotal);
        ASSERT_TRUE(loaded == started || loaded == started - 1) << "loaded state " << loaded;
        ASSERT_TRUE(IsState(loaded));
        killedMidway += loaded != started;

        // The backup is a whole earlier save: until the new save is in place,
        // exactly the one there when it began; after it, that one or the one
        // the new save keeps. When it began, the backup was the one the save
        // before it kept, or, if it was this round's first, the one the last
        // round left (a kill between the two renames leaves the new file with
        // the old backup). State 0 was saved alone, without a backup.
        const fs::path bak = folder / "ssave.bytes.bak";
        const int backupBefore = started - 1 > onDisk ? started - 2 : backupOnDisk;
        std::vector<int> backups = {backupBefore};  // -1: no backup
        if (loaded == started && started > onDisk) backups.push_back(started - 1);
        int kept = -1;
        if (fs::exists(bak)) {
            GameState::NewGame();
            ASSERT_EQ(SaveLoad::LoadParameters(bak), SaveLoad::LoadOutcome::Loaded);
            kept = static_cast<int>(GameState::treasury->goldTotal);
            ASSERT_TRUE(IsState(kept));
        }
        ASSERT_TRUE(std::find(backups.begin(), backups.end(), kept) != backups.end()) << "backup state " << kept;
        onDisk = loaded;
        backupOnDisk = kept;
    }
    // Most kills land inside a save (writing and flushing is most of the
    // child's time); if none did, the test did not test anything.
    EXPECT_GT(killedMidway, 0);
    EXPECT_FALSE(fs::exists(folder / "ssave.bytes.damaged"));
}

}  // namespace
