# The sample driver prints nothing, writes no file and ends with status 0,
# with or without arguments.
add_test(NAME app.sample_driver
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/sample_driver_test.sh $<TARGET_FILE:relsh-sample>)
