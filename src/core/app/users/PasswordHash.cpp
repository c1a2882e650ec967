/*
 * Turns a password into one text of four parts joined by '$': prefix, iteration count, salt and
 * key, the last two in Base64. Checking parses that text and derives a key again with the salt and
 * count found in it. A changed iteration setting therefore affects new hashes only, and earlier
 * ones still verify.
 */
#include "core/app/users/PasswordHash.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString HASH_PREFIX = QStringLiteral("pbkdf2-sha256");
constexpr int SALT_BYTES = 16;
constexpr int KEY_BYTES = 32;
constexpr int MAX_ITERATIONS = 10000000;
int g_iterations = 100000;

QByteArray Derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              KEY_BYTES);
}

struct sParsedHash
{
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool Parse(const QString& text, sParsedHash& out)
{
    // Base64 has no '$', so a well-formed text splits into exactly four parts.
    const QStringList parts = text.split(u'$');
    if (parts.size() != 4 || parts[0] != HASH_PREFIX)
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < 1 || out.iterations > MAX_ITERATIONS)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != KEY_BYTES)
        return false;
    out.salt = salt.decoded;
    out.key = key.decoded;
    return true;
}

} // namespace

QString HashPassword(const QString& password)
{
    QByteArray salt(SALT_BYTES, Qt::Uninitialized);
    // fillRange counts 32-bit words, here 16 / 4 = 4; a SALT_BYTES that is no multiple of 4 would
    // leave its last bytes uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), SALT_BYTES / 4);
    const QByteArray key = Derive(password, salt, g_iterations);
    return HASH_PREFIX + u'$' + QString::number(g_iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$'
           + QString::fromLatin1(key.toBase64());
}

bool IsPasswordHash(const QString& text)
{
    sParsedHash parsed;
    return Parse(text, parsed);
}

bool VerifyPassword(const QString& password, const QString& hash)
{
    sParsedHash parsed;
    if (!Parse(hash, parsed))
        return false;
    return ConstantTimeEquals(Derive(password, parsed.salt, parsed.iterations), parsed.key);
}

bool ConstantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Collects the differences of all bytes without an early exit, so the time taken does not tell
    // where the first mismatch lies.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

void SetPasswordHashIterations(int iterations)
{
    // Keeps to the range Parse accepts, or new hashes would never verify: 0 becomes 1.
    g_iterations = qBound(1, iterations, MAX_ITERATIONS);
}
