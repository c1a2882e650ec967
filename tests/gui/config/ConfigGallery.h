#pragma once
// Pictures of the configuration windows for a person to look at, in build/gallery/config/.
#include <QCoreApplication>
#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

inline QString ConfigGalleryPath(const QString& name)
{
    QDir dir(QStringLiteral(QV_GALLERY_DIR "/config"));
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(name + QStringLiteral(".png"));
}

inline void SaveConfigShot(QWidget& window, const QString& name)
{
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.grab().save(ConfigGalleryPath(name))) << name.toStdString();
}
