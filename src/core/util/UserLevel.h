#pragma once
// The four user levels, lowest first. A level opens what the levels below it may do.

constexpr int USER_LEVEL_MONITOR = 0;
constexpr int USER_LEVEL_OPERATOR = 1;
constexpr int USER_LEVEL_CONFIGURATOR = 2;
constexpr int USER_LEVEL_EXPERT = 3;
