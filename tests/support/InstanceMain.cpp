// One instance of the plug-in's core in a process of its own, for the tests of the files every
// instance shares: `morvex_instance <settings folder>`, then the commands of InstanceCommands on
// standard input, one a line, each answered on standard output. "quit" ends the instance as a
// host closing it would; a test may also kill the process.

#include "support/InstanceCommands.h"

#include <iostream>
#include <string>

namespace
{
class Instance final : private juce::Timer
{
public:
    explicit Instance (const juce::File& folder) : commands (folder)
    {
        startTimer (SharedFileSync::intervalMs);
    }

    void run (const juce::String& line)
    {
        if (line == "quit")
        {
            stopTimer();
            juce::MessageManager::getInstance()->stopDispatchLoop();
            return;
        }
        std::cout << commands.run (line) << std::endl;
    }

private:
    // the library panel's look at the library, as in an editor
    void timerCallback() override { commands.syncLibrary(); }

    InstanceCommands commands;
};

class StandardInput final : public juce::Thread
{
public:
    explicit StandardInput (Instance& i) : juce::Thread ("standard input"), instance (i) {}

    void run() override
    {
        std::string line;
        while (std::getline (std::cin, line))
        {
            const juce::String command (line);
            juce::MessageManager::callAsync ([this, command] { instance.run (command); });
            if (command == "quit")
                return;
        }
        juce::MessageManager::callAsync ([this] { instance.run ("quit"); });
    }

private:
    Instance& instance;
};
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: morvex_instance <settings folder>" << std::endl;
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    {
        auto instance = std::make_unique<Instance> (juce::File (juce::String (argv[1])));
        StandardInput input (*instance);
        input.startThread();
        std::cout << "ready" << std::endl;
        juce::MessageManager::getInstance()->runDispatchLoop();
        input.stopThread (2000);
        instance.reset();
    }
    std::cout << "closed" << std::endl;
    return 0;
}
