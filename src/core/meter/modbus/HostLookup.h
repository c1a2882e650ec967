#pragma once
// Host names resolved without holding up a stop: the lookup runs on a thread of its own,
// and the worker waits for its answer beside the stop event. A lookup the worker gave up
// finishes on its own and is forgotten.
#include <QByteArray>
#include <functional>
#include <netinet/in.h>

class CStopEvent;

enum class EHostLookup { Found, NotFound, Stopped };

EHostLookup LookUpHost(const QByteArray& host, CStopEvent& stop, in_addr* address);

// The function that resolves a name (getaddrinfo for IPv4 by default); tests install a
// slow one. It runs on the lookup's thread.
using HostResolver = std::function<bool(const QByteArray& host, in_addr* address)>;
void SetHostResolver(HostResolver resolver);
