// Running a handler: whatever it raises is reported as text, and never unwinds further.
#include "shared/HandlerDispatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace {

struct Raised {
    const char* what;
    std::function<void()> handler;
    const char* reported;
};

class HandlerDispatch : public ::testing::TestWithParam<Raised> {};

TEST_P(HandlerDispatch, ReportsWhatTheHandlerRaised) {
    std::string reported = "nothing";
    shared::Dispatch(GetParam().handler, [&](const char* message) { reported = message; });
    EXPECT_EQ(reported, GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, HandlerDispatch,
    ::testing::Values(
        Raised{"nothing", [] {}, "nothing"},
        Raised{"an error", [] { throw std::runtime_error("handler failed"); }, "handler failed"},
        // Its own message is the library's, and says nothing a user can act on.
        Raised{"memory running out", [] { throw std::bad_alloc(); }, shared::OutOfMemory},
        Raised{"something that is no error", [] { throw 42; }, "Unknown error"}),
    [](const ::testing::TestParamInfo<Raised>& info) {
        std::string name;
        for (const char c : std::string(info.param.what)) {
            name += c == ' ' ? '_' : c;
        }
        return name;
    });

}  // namespace
