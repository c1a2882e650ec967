#pragma once
// Salted, slow password hashes for the password list: PBKDF2 with HMAC-SHA256, stored as
// "pbkdf2-sha256$<iterations>$<salt base64>$<key base64>". Plain passwords are never kept.
#include <QString>

// A new hash of the password with a fresh random salt.
QString HashPassword(const QString& password);
// True when the text has the stored form (it may still fail to verify).
bool IsPasswordHash(const QString& text);
// True when the password produces the stored hash; compared in constant time.
bool VerifyPassword(const QString& password, const QString& hash);
// Equal byte blocks, compared without an early exit.
bool ConstantTimeEquals(const QByteArray& a, const QByteArray& b);

// Iterations of new hashes; tests lower it, hashes keep the count they were made with.
void SetPasswordHashIterations(int iterations);
