#pragma once
// The fixture of the game's tests: each test starts, and leaves the process,
// as a newly started process has it (outpost::ResetProcess), whatever the
// test before it changed, except that the texts' catalogues are the build
// tree's (a program sets them as it starts). Derived fixtures add their own
// set-up on top.
#include <gtest/gtest.h>

#include "game/flow/ProcessReset.h"
#include "game/shell/Language.h"
#include "tests/support/content_folder.h"

namespace testing_support {

class ProcessStateTest : public ::testing::Test {
protected:
    // The constructor and destructor, not SetUp and TearDown: the reset comes
    // before the members of a derived fixture are made (a runtime and its
    // objects) and after they are gone, and a derived SetUp need not call up.
    ProcessStateTest() {
        outpost::ResetProcess();
        outpost::Language::SetCatalogueFolder(BuildContentFolder() / "locale");
    }
    ~ProcessStateTest() override { outpost::ResetProcess(); }
};

}  // namespace testing_support
