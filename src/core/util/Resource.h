#pragma once
// The program's own resources, compiled in under ":/<type>/<id>" (for example ":/JPEG/214").
#include <QByteArray>
#include <QString>

// A copy of the resource's bytes; false when there is no such resource.
bool LoadResourceData(const QString& type, unsigned id, QByteArray& data);
