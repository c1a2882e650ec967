// Qt's image work (conversions, smooth scaling, large fills) runs on the thread that asks for
// it. Qt would split it over its thread pool and wait for the pieces on its own semaphore,
// which the thread sanitizer does not see: every picture drawn after such work would look
// like a race with the pool. Each such report costs the sanitizer a judgement and a place in
// the list of racy addresses it searches through on every later race, so that a picture test
// ran ten times longer and more. Qt splits no work that a thread of its own pool asks for;
// this definition, which the Qt libraries that call it find in the program before Qt's own,
// tells it every thread is one. Our own work on Qt's pool, the listing of the serial ports,
// makes no pictures.
#include <QThreadPool>

bool QThreadPool::contains(const QThread*) const
{
    return true;
}
