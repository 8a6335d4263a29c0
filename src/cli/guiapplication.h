#pragma once

#include <QGuiApplication>

#include <memory>

namespace cercles::cli {

// The QGuiApplication that fonts and PDF drawing need, on the offscreen platform unless
// QT_QPA_PLATFORM names another; nothing when one is already running.
std::unique_ptr<QGuiApplication> startGuiApplication();

} // namespace cercles::cli
