#pragma once
// Log category of the dictionary search and the word card.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSearch)
