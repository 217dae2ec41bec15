#pragma once

#include "librarian/LibraryModel.h"
#include "midi/MidiCntrState.h"
#include "midi/MidiDevices.h"
#include "model/ParTable.h"
#include "store/SettingsFolder.h"

#include <memory>

/** One instance of the plug-in's core on a settings folder, driven by one-line commands, so a
    test runs the same script in this process or in a child process (tests/support/InstanceMain).

      slot G I V      program (G, I) := the initial record with V in its first byte
      setting O V     settings byte O := V
      add NAME        the library gains the initial record named NAME
      delete NAME     the library loses the record named NAME
      sync            the shared files are brought in step now (the timers do it on their own too)
      get-slot G I    -> the first byte of program (G, I)
      get-setting O   -> settings byte O
      get-library     -> the library's names, in order, joined by ","
      notices         -> what the status line would show, joined by "|"
    Every answer is one line; a change answers "ok". */
class InstanceCommands
{
public:
    explicit InstanceCommands (const juce::File& folder)
        : engine (std::make_unique<MidiDevices> (false), folder),
          library (folder.getChildFile (SettingsFolder::libraryFileName))
    {
        library.loadDefaultLibrary();
        // as a host's first use does: the shared files are kept in step from now on
        engine.getInstrumentSync().inUse();
    }

    MidiCntrState& getEngine() noexcept { return engine; }

    /** What the library panel's timer does. */
    void syncLibrary()
    {
        const auto synced = library.syncDefaultLibrary();
        const auto name = library.getDefaultFile().getFileName();
        if (synced.ok)
            engine.getSharedFiles().reportSuccess (name);
        else
            engine.getSharedFiles().reportFailure (name, synced.reason);
    }

    juce::String run (const juce::String& line)
    {
        auto words = juce::StringArray::fromTokens (line, " ", "");
        const auto command = words[0];
        const auto arg = [&] (int k) { return words[k].getIntValue(); };

        if (command == "slot")
        {
            auto record = ParTable::initialRecord();
            record[0] = (uint8_t) arg (3);
            engine.getInstrumentBank (arg (1)).storeProgram (arg (2), record);
            return "ok";
        }
        if (command == "setting")
        {
            engine.getSettings().setByte (arg (1), (uint8_t) arg (2));
            return "ok";
        }
        if (command == "add")
        {
            library.addCurrent (ParTable::initialRecord(), words[1], 0);
            return "ok";
        }
        if (command == "delete")
        {
            for (int row = 0; row < library.numRows(); ++row)
                if (LibraryModel::quotedName (library.records()[(size_t) library.view()[(size_t) row]]) == words[1])
                {
                    library.select (row);
                    library.deleteSelected();
                    break;
                }
            return "ok";
        }
        if (command == "sync")
        {
            engine.getSharedFiles().sync();
            syncLibrary();
            return "ok";
        }
        if (command == "get-slot")
            return juce::String (engine.getInstrumentBank (arg (1)).programRecord (arg (2))[0]);
        if (command == "get-setting")
            return juce::String (engine.getSettings().getByte (arg (1)));
        if (command == "get-library")
        {
            juce::StringArray names;
            for (const auto& r : library.records())
                names.add (LibraryModel::quotedName (r));
            return names.joinIntoString (",");
        }
        if (command == "notices")
            return engine.getSharedFiles().takeNotices().joinIntoString ("|");
        return "unknown command: " + line;
    }

private:
    MidiCntrState engine;
    LibraryModel library;
};
