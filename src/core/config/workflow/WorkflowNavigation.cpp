/*
 * Decides from a navigation's address what the window does with it. The order of the tests in
 * ClassifyNavigation matters: own loads pass first, frames are settled next, and only main-frame
 * links reach the tests by scheme.
 */
#include "core/config/workflow/WorkflowNavigation.h"

namespace {

bool EndsWithWriteAction(const QUrl& url)
{
    // Only the end is compared, because a relative form action has been resolved against the
    // page's folder by now.
    return url.path().endsWith(QLatin1String(WORKFLOW_WRITE_ACTION));
}

} // namespace

bool MayOpenOutside(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return true;
    // Another host in a file address would mean a network share.
    return scheme == QLatin1String("file") && (url.host().isEmpty() || url.host() == QLatin1String("localhost"));
}

bool IsLocalPage(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("file") || scheme == QLatin1String("data") || url.toString() == QLatin1String("about:blank");
}

sWorkflowNavigation ClassifyNavigation(const QUrl& url, bool ownLoad, bool mainFrame)
{
    using E = EWorkflowNavigation;
    if (ownLoad)
        return {E::Proceed, {}};
    if (!mainFrame)
        return {IsLocalPage(url) ? E::Proceed : E::Refuse, {}};
    const QString scheme = url.scheme().toLower();
    // Undoes one of the two encodings: "a%3D1%252C5" becomes "a=1%2C5", which ParsePostData can
    // still split before it decodes the values.
    if (scheme == QLatin1String(WORKFLOW_POST_SCHEME))
        return {E::Write, QUrl::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())};
    const QString text = url.toString(QUrl::FullyEncoded);
    if (text.contains(QLatin1String("://"))) {
        // A form sent past the submit hook (by a script) carries no data here: it writes
        // nothing and must not leave the page.
        if (EndsWithWriteAction(url) && IsLocalPage(url))
            return {E::Refuse, {}};
        return {MayOpenOutside(url) ? E::OpenOutside : E::Refuse, text};
    }
    // A mail address normally has no "://", so it needs its own test after that branch.
    if (scheme == QLatin1String("mailto"))
        return {E::OpenOutside, text};
    if (scheme == QLatin1String(WORKFLOW_GOTO_SCHEME))
        return {E::Goto, url.path()};
    return {E::Proceed, {}};
}
