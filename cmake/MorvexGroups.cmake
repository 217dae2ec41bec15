# Most of the time a project file takes to compile is spent reading the framework's headers, which
# nearly all of them include. MORVEX_GROUPED_BUILD compiles a target's own files in groups of a few,
# one compiler run per group, so those headers are read once per group: the cold build, which CI
# runs five times over (plain, both sanitizers, Windows, fuzzers), takes far less time. Editing one
# file recompiles its group only.
option(MORVEX_GROUPED_BUILD "Compile the project's own files in groups of a few" ON)
set(MORVEX_GROUP_SIZE 8 CACHE STRING "How many of the project's files one compiler run takes")

# Groups the target's own C++ files in the order they were added (neighbours in the list are
# neighbours in the source tree, so a group shares most of its headers). A file with options or
# definitions of its own is compiled alone. Call it from the folder that adds the sources, after
# their properties are set: source properties belong to that folder.
#
# CMake's own unity build would do the grouping, but it names each file by its absolute path inside
# the generated source; these groups name them from the checkout's root, so two clones make the
# same group files and ccache shares their objects.
function(morvex_compile_in_groups target)
    if(NOT MORVEX_GROUPED_BUILD)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(members "")
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
            continue()
        endif()
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
        if(NOT path MATCHES "^${CMAKE_SOURCE_DIR}/")
            continue()  # the framework's modules: compiled on their own, shared with every build
        endif()
        get_source_file_property(definitions "${source}" COMPILE_DEFINITIONS)
        get_source_file_property(options "${source}" COMPILE_OPTIONS)
        if(definitions OR options)
            continue()
        endif()
        list(APPEND members "${source}")
    endforeach()

    set(group 0)
    set(content "")
    set(count 0)
    set(grouped "")
    list(LENGTH members total)
    foreach(source IN LISTS members)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
        file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${path}")
        string(APPEND content "#include \"${relative}\"\n")
        list(APPEND grouped "${source}")
        math(EXPR count "${count} + 1")
        math(EXPR total "${total} - 1")
        if(count EQUAL MORVEX_GROUP_SIZE OR total EQUAL 0)
            set(output "${CMAKE_CURRENT_BINARY_DIR}/groups/${target}_${group}.cpp")
            # written only when its list changes, so a reconfigure rebuilds nothing
            file(CONFIGURE OUTPUT "${output}" CONTENT "// generated: ${target}, group ${group}\n${content}" @ONLY)
            target_sources(${target} PRIVATE "${output}")
            # the root on the include path of the group files only: the framework's modules in the
            # same target keep their command line, and with it their cached objects
            set_source_files_properties("${output}" PROPERTIES INCLUDE_DIRECTORIES "${CMAKE_SOURCE_DIR}")
            # A test fixture in a file's anonymous namespace is right in a file compiled alone; GCC
            # warns about it only because the file is included here.
            set_source_files_properties("${output}" PROPERTIES COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>")
            math(EXPR group "${group} + 1")
            set(content "")
            set(count 0)
        endif()
    endforeach()
    set_source_files_properties(${grouped} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()
