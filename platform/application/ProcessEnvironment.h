// The environment as the decisions made before Qt starts read it: through a function, so that
// tests can hand them an environment of their own.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace ProcessEnvironment {

// The value of an environment variable, or nothing when it is not set.
using Reader = std::function<std::optional<QByteArray>(const char* name)>;

// The process's own environment.
inline std::optional<QByteArray> read(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) {
        return std::nullopt;
    }
    return qgetenv(name);
}

// Whether the variable is set to something; set but empty counts as not set.
inline bool nonEmpty(const Reader& environment, const char* name) {
    const std::optional<QByteArray> value = environment(name);
    return value && !value->isEmpty();
}

}  // namespace ProcessEnvironment
