#pragma once
// The four user levels, lowest first. A level opens what the levels below it may do.
#include <QString>

constexpr int USER_LEVEL_MONITOR = 0;
constexpr int USER_LEVEL_OPERATOR = 1;
constexpr int USER_LEVEL_CONFIGURATOR = 2;
constexpr int USER_LEVEL_EXPERT = 3;

// "Monitor", "Operator", "Konfigurator", "Experte" in the user-interface language; empty
// for any other level.
QString UserLevelName(int level);
