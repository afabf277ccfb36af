/*
 * Reads the system's local time unless a replacement function has been set.
 */
#include "platform/Clock.h"

namespace {
std::function<QDateTime()> replacement;
}

QDateTime currentDateTime()
{
    return replacement ? replacement() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock)
{
    replacement = std::move(clock);
}
