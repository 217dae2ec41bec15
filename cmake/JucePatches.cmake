# Faults in the framework that reach the plug-in's users, mended in a copy of the module in the
# build tree; every target that compiles the module compiles the copy. Each mend names the exact
# text it replaces and stops the configure step when that text is not there: a newer framework may
# have mended the fault its own way, and the mend must then be looked at again, not silently lost.

set(MORVEX_PATCHED_MODULES_DIR "${CMAKE_BINARY_DIR}/juce-patched")

# Copies `module` into the build tree with each mend applied, and has every target compile the
# module's translation units from the copy. The mends follow the module's name, three arguments
# each: a file of the module, the text it holds and the text that replaces it. Headers still come
# from the framework: no mend touches a header. Files are only rewritten when they change, so
# configuring again recompiles nothing.
function(morvex_mend_juce_module module)
    # The texts hold semicolons, which would split them as list items: each argument is read by
    # its number instead.
    math(EXPR last "${ARGC} - 1")
    set(excluded)
    foreach(f RANGE 1 ${last} 3)
        get_filename_component(name "${ARGV${f}}" NAME)
        list(APPEND excluded PATTERN "${name}" EXCLUDE)
    endforeach()
    file(COPY "${JUCE_MODULES_DIR}/${module}" DESTINATION "${MORVEX_PATCHED_MODULES_DIR}" ${excluded})

    foreach(f RANGE 1 ${last} 3)
        math(EXPR o "${f} + 1")
        math(EXPR n "${f} + 2")
        set(file "${ARGV${f}}")
        set(old "${ARGV${o}}")
        set(new "${ARGV${n}}")

        file(READ "${JUCE_MODULES_DIR}/${module}/${file}" text)
        string(FIND "${text}" "${old}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "The framework's ${module}/${file} no longer holds the text this build mends: look at cmake/JucePatches.cmake again.")
        endif()
        string(REPLACE "${old}" "${new}" text "${text}")
        set(mended "${MORVEX_PATCHED_MODULES_DIR}/${module}/${file}")
        file(WRITE "${mended}.new" "${text}")
        configure_file("${mended}.new" "${mended}" COPYONLY)
        file(REMOVE "${mended}.new")
        set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${JUCE_MODULES_DIR}/${module}/${file}")
    endforeach()

    get_target_property(sources ${module} INTERFACE_SOURCES)
    list(TRANSFORM sources REPLACE "^${JUCE_MODULES_DIR}/${module}/" "${MORVEX_PATCHED_MODULES_DIR}/${module}/")
    set_property(TARGET ${module} PROPERTY INTERFACE_SOURCES "${sources}")
endfunction()

# A MIDI event of no bytes: the buffer read the event's first byte whatever its length. A host
# handing the VST 2 plug-in a SysEx event of length 0 without data crashed the host's process
# inside the framework's wrapper, before any of the plug-in's own code could look at the event. An
# event of no bytes is now no event, as one of negative length already was.
morvex_mend_juce_module(juce_audio_basics midi/juce_MidiBuffer.cpp
    "bool MidiBuffer::addEvent (const void* newData, int maxBytes, int sampleNumber)
{
    auto numBytes = MidiBufferHelpers::findActualEventLength"
    "bool MidiBuffer::addEvent (const void* newData, int maxBytes, int sampleNumber)
{
    if (maxBytes <= 0 || newData == nullptr)
        return true;

    auto numBytes = MidiBufferHelpers::findActualEventLength"

    # Moving a message onto one that held a long message (a SysEx of more than eight bytes) lost
    # that one's bytes: the target's own allocation was overwritten, never freed. The MIDI output
    # keeps its timed messages in a sorted list, which moves them about with every insertion: a
    # plug-in sending SysEx for hours leaked all the while. The target's allocation is freed first.
    midi/juce_MidiMessage.cpp
    "MidiMessage& MidiMessage::operator= (MidiMessage&& other) noexcept
{
    packedData.allocatedData = other.packedData.allocatedData;"
    "MidiMessage& MidiMessage::operator= (MidiMessage&& other) noexcept
{
    if (this == &other)
        return *this;

    if (isHeapAllocated())
        std::free (packedData.allocatedData);

    packedData.allocatedData = other.packedData.allocatedData;")

# A parameter's report to the processor's listeners read the processor's list without its lock,
# while a host may remove a listener from a thread of its own: an LV2 host deleting an instance, or
# a VST 3 host ending its controller, removes the wrapper's listener as the plug-in's message
# thread reports values to it. The list's length and each listener are now read under the
# processor's own lock, as every other reader of that list does.
morvex_mend_juce_module(juce_audio_processors processors/juce_AudioProcessor.cpp
    "        for (int i = processor->listeners.size(); --i >= 0;)
            if (auto* l = processor->listeners[i])
                l->audioProcessorParameterChanged (processor, getParameterIndex(), newValue);"
    "        int numListeners = 0;
        {
            const ScopedLock sl (processor->listenerLock);
            numListeners = processor->listeners.size();
        }
        for (int i = numListeners; --i >= 0;)
            if (auto* l = processor->getListenerLocked (i))
                l->audioProcessorParameterChanged (processor, getParameterIndex(), newValue);")
