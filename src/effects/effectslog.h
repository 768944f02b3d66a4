#pragma once
// Logging of the effects: a warning goes to the debug log (gv::Log, which tests capture) and to
// the logging category "genuvo.effects".
#include <QLoggingCategory>
#include <QString>

namespace gv::effects {

Q_DECLARE_LOGGING_CATEGORY(lcEffects)

void Warn(const QString& line);

} // namespace gv::effects
