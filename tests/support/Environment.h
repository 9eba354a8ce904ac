// Environments for the code that reads variables: made up from a list, or the process's own,
// changed for the length of a test.
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QtGlobal>

#include <optional>

using Variables = QByteArrayList;  // "NAME=value" entries

// Looks a variable up in the list, as an environment reader does.
inline auto environmentOf(const Variables& variables) {
    return [variables](const char* name) -> std::optional<QByteArray> {
        const QByteArray prefix = QByteArray(name) + '=';
        for (const QByteArray& variable : variables) {
            if (variable.startsWith(prefix))
                return variable.mid(prefix.size());
        }
        return std::nullopt;
    };
}

// Sets a variable of the process, or removes it, for the rest of a scope and gives its former
// state back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<QByteArray>& value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), former_(qgetenv(name)) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable() {
        if (wasSet_)
            qputenv(name_, former_);
        else
            qunsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    bool wasSet_;
    QByteArray former_;
};
