/*
 * Classifies files dropped on the editor. isWanted and firstWanted judge by the lower-cased
 * extension alone, without reading anything. kindOf then decides from the extension, and for
 * program, group and ".syx" files also from what ProgramFile can parse out of the bytes.
 */
#include "librarian/DroppedFile.h"
#include "groups/ProgramLocation.h"
#include "librarian/ProgramFile.h"

namespace DroppedFile
{
namespace
{
const juce::StringArray extensions { ".syx", ".p5_p", ".p5_b", ".p5_l", ".fxp", ".fxb" };

// Lower-casing makes ".SYX" and ".Syx" match ".syx".
juce::String extensionOf (const juce::File& file) { return file.getFileExtension().toLowerCase(); }
}

bool isWanted (const juce::File& file)
{
    return extensions.contains (extensionOf (file));
}

juce::File firstWanted (const juce::StringArray& paths)
{
    for (const auto& path : paths)
        if (const juce::File file (path); isWanted (file))
            return file;
    return {};
}

Kind kindOf (const juce::File& file, const void* data, size_t size)
{
    const auto extension = extensionOf (file);
    if (extension == ".fxp")
        return Kind::preset;
    if (extension == ".fxb")
        return Kind::presetBank;
    if (extension == ".p5_l")
        return Kind::library;
    if (extension == ".p5_p")
        return ProgramFile::readSingle (data, size, ProgramFile::Form::own).has_value() ? Kind::program : Kind::none;
    if (extension == ".p5_b")
        return ProgramFile::readGroup (data, size, ProgramFile::Form::own).empty() ? Kind::none : Kind::group;
    if (extension != ".syx")
        return Kind::none;

    // a ".syx" file is what it holds: a file of another instrument holds none of ours
    const auto programs = ProgramFile::readGroup (data, size, ProgramFile::Form::syx).size();
    // When readGroup finds no programs, the code falls back to readSingle, so a lone program that
    // readGroup does not take can still count as a program.
    if (programs == 0)
        return ProgramFile::readSingle (data, size, ProgramFile::Form::syx).has_value() ? Kind::program : Kind::none;
    if (programs == 1)
        return Kind::program;
    // A file holding programsPerGroup programs is a group, and one more program makes it a
    // library.
    return programs <= (size_t) ProgramLocation::programsPerGroup ? Kind::group : Kind::library;
}
}
