#pragma once
// What the viewer benchmarks share: a display instance that lists one spooled message, a plain
// QPlainTextEdit of the pane's size, font and scroll bars with the same text, and the timing of a
// click on the row until the pane has painted against setPlainText of that text until the plain
// edit has.
#include "app/window/pvx_u1.h"

#include <QPlainTextEdit>
#include <QString>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

struct ClickToPaintedFixture {
    std::filesystem::path folder;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<QPlainTextEdit> plain;
    QString text;

    // Spools message as message 1 of a fresh folder, with settingsFile as its "Plovix.cfg" where
    // one is given, and lists it.
    explicit ClickToPaintedFixture(const std::string& message, const std::string& settingsFile = {});
    ~ClickToPaintedFixture();
    ClickToPaintedFixture(const ClickToPaintedFixture&) = delete;
    ClickToPaintedFixture& operator=(const ClickToPaintedFixture&) = delete;
};

// Times both alternately, through the event loop, and sets the counters click_to_painted_us,
// setPlainText_paint_us and their ratio.
void TimeClickToPainted(benchmark::State& state, ClickToPaintedFixture& fixture);
