# The folder Varnel keeps its site in, by vrn3's own rule (src/platform/SiteDirectory.cpp):
# $XDG_DATA_HOME/Norvik/Varnel, or ~/.local/share/Norvik/Varnel when XDG_DATA_HOME is unset or not an
# absolute path. Sourced by the scripts that start vrn3.
site_directory() {
    local data=${XDG_DATA_HOME:-}
    [[ "$data" == /* ]] || data="$HOME/.local/share"
    printf '%s\n' "$data/Norvik/Varnel"
}
