#pragma once

// What the viewer writes. The functions throw `Failure`.

#include <pelorid/pelorid.h>

#include <string>

/// Writes the window's document as a PNG file.
void WriteScreenshot(pelorid::IWindow& view, int width, int height, const std::wstring& path);

/// Prints "x y width height" for each element that matches: its content box in the document.
void PrintBoxes(pelorid::IWindow& view, const std::wstring& selector);

void PrintError(const std::wstring& message);
