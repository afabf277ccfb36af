#pragma once

#include <QDateTime>

#include <functional>

/// The local date and time.
QDateTime currentDateTime();

/// Puts \a clock in the place of the system's; an empty function brings that back. Not while a job runs.
void setClock(std::function<QDateTime()> clock);
