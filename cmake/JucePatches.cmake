# Faults in the framework that reach the plug-in's users, mended in a copy of the module in the
# build tree; every target that compiles the module compiles the copy. Each mend names the exact
# text it replaces and stops the configure step when that text is not there: a newer framework may
# have mended the fault its own way, and the mend must then be looked at again, not silently lost.

set(MORVEX_PATCHED_MODULES_DIR "${CMAKE_BINARY_DIR}/juce-patched")

# Copies `module` into the build tree with `old` replaced by `new` in `file`, and has every target
# compile the module's translation units from the copy. Its headers still come from the framework:
# no mend touches a header. Files are only rewritten when they change, so configuring again
# recompiles nothing.
function(morvex_mend_juce_module module file old new)
    get_filename_component(name "${file}" NAME)
    file(COPY "${JUCE_MODULES_DIR}/${module}" DESTINATION "${MORVEX_PATCHED_MODULES_DIR}" PATTERN "${name}" EXCLUDE)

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

    auto numBytes = MidiBufferHelpers::findActualEventLength")
