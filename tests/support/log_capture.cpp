/*
 * Collects the lines the engine logs while a capture lives and judges them when it ends. A sink
 * appends each line to a list; the destructor removes the sink, then fails the test for any line
 * above Info that matches no announced fragment.
 */
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

namespace testing_support {

LogCapture::LogCapture() {
    sink_ = engine::Log::AddSink([this](const engine::LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    engine::Log::RemoveSink(sink_);
    for (const auto& line : lines_) {
        if (line.level == engine::LogLevel::Info) continue;
        bool expected = false;
        // One fragment excuses every line that contains it, and a fragment that matched nothing is
        // no failure.
        for (const auto& e : expected_) {
            if (line.text.find(e) != std::string::npos) expected = true;
        }
        EXPECT_TRUE(expected) << "unexpected " << engine::LogLevelName(line.level) << " from " << line.tag << ": "
                              << line.text;
    }
}

void LogCapture::Expect(std::string fragment) { expected_.push_back(std::move(fragment)); }

bool LogCapture::Contains(const std::string& fragment) const {
    for (const auto& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace testing_support
