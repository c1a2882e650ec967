#pragma once
// How long a test waits for a condition before it fails: generous, so that a busy machine
// (every core loaded twice over, scripts/stress-test.sh) cannot fail a test that is right.
// Every wait ends as soon as its condition holds, so a passing test never waits this long.
constexpr int TEST_WAIT_MS = 60000;
