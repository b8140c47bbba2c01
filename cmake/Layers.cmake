# The folders of src/, each one library, bottom up: a library may link only
# those before it, so this list is the order of the layers and of the
# libraries within each. tests/ mirrors the same folders.
set(TAVRIN_LIBRARY_FOLDERS
  # The headless core: the platform seams it uses, then records and their
  # coding, storage, strings, palette and the drawable symbols, the timeline
  # and the intent.
  core/foundation
  core/widgetkit
  core/appintents
  core/model
  core/storage
  core/strings
  core/palette
  core/symbols
  core/timeline
  core/intent
  # The view toolkit, in the order of its pipeline, after the locale seam its
  # views format numbers and split graphemes with.
  toolkit/intl
  toolkit/views
  toolkit/text
  toolkit/layout
  toolkit/paint
  toolkit/export
  toolkit/hit_testing
  # The widget's face.
  face/visuals
  face/layouts
  face/widget
  # On top: the command line, the desktop host, the main application (its
  # store, its publishing, its service, its commands and its window, over the
  # core alone)
  # and the programs.
  cli/framework
  cli/headless_commands
  cli/drawing_commands
  host
  app/store
  app/publishing
  app/service
  app/commands
  app/window
  apps)
