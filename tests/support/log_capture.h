#pragma once
// Captures log lines during a test. Errors and warnings that the test did not
// announce with Expect() fail the test when the capture ends.
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace testing_support {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The next warnings or errors whose text contains `fragment` are expected.
    void Expect(std::string fragment);
    const std::vector<engine::LogLine>& Lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;
    void Clear() { lines_.clear(); }

private:
    int sink_ = 0;
    std::vector<engine::LogLine> lines_;
    std::vector<std::string> expected_;
};

}  // namespace testing_support
