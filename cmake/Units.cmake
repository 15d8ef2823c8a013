# The unit a source or header of a folder belongs to (included by the tree checks): the header of the same folder
# named after the file, else the one named after its name cut at its last "_", and so on (DBGridEh_Paint.cpp belongs to
# DBGridEh.h, DBGridEhImpExp_Html.cpp to DBGridEhImpExp.h, U_Ticket_Filters.cpp to U_Ticket.h). Out is the unit's name,
# or empty when no header owns the file.
function(morvenna_unit_of source_dir path out)
    get_filename_component(dir "${path}" DIRECTORY)
    get_filename_component(unit "${path}" NAME_WE)
    while(NOT EXISTS "${source_dir}/${dir}/${unit}.h" AND unit MATCHES "_")
        string(REGEX REPLACE "_[^_]*$" "" unit "${unit}")
    endwhile()
    if(NOT EXISTS "${source_dir}/${dir}/${unit}.h")
        set(unit "")
    endif()
    set(${out} "${unit}" PARENT_SCOPE)
endfunction()
