# The test command's phases: each is timed (wall and CPU seconds of the processes it ran), a failure
# is noted without stopping the run, and the report estimates the run on a machine of two cores, as
# it went and cold, with empty caches. Sourced by scripts/test.
#
# A phase whose work a cache served (the compiler cache, tidy's findings) writes "served computed"
# to $PHASE_SERVED: the counts of pieces of work taken from the cache and done. Its cold estimate
# adds the served pieces at the phase's CPU seconds per piece done, or, where it did too few to
# tell, at the figure kept from the last run that did (in $XDG_CACHE_HOME/varnel/cold-costs).

phases=()
phases_failed=0
cold_costs="${XDG_CACHE_HOME:-$HOME/.cache}/varnel/cold-costs"

phases_start() {
    phases_scratch=$1
    mkdir -p "$(dirname "$cold_costs")"
    touch "$cold_costs"
}

# Sets children_cpu_seconds to the user and system seconds of the finished child processes of this
# shell. `times` must run in the shell itself, so this is called as a command, never inside $(...),
# whose subshell has no children of its own.
read_children_cpu() {
    times >"$phases_scratch/times"
    children_cpu_seconds=$(awk 'NR == 2 {
        for (i = 1; i <= 2; i++) { split($i, part, "m"); sub("s", "", part[2]); total += part[1] * 60 + part[2] }
        printf "%.2f\n", total }' "$phases_scratch/times")
}

# ccache's counts of compiles taken from the cache and compiled, "hits misses".
compiler_cache_counts() {
    ccache --print-stats 2>/dev/null | awk '
        $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
        $1 == "cache_miss" { misses = $2 }
        END { print hits + 0, misses + 0 }'
}

# Runs a phase: its name, then the command.
phase() {
    local name=$1 start cpu_before served=0 computed=0
    shift
    echo "== $name"
    export PHASE_SERVED="$phases_scratch/served.${#phases[@]}"
    rm -f "$PHASE_SERVED"
    start=$(date +%s.%N)
    read_children_cpu
    cpu_before=$children_cpu_seconds
    "$@" || { echo "== $name FAILED"; phases_failed=1; }
    local cpu wall
    read_children_cpu
    cpu=$(awk -v a="$cpu_before" -v b="$children_cpu_seconds" 'BEGIN { print b - a }')
    wall=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
    [[ -s "$PHASE_SERVED" ]] && read -r served computed <"$PHASE_SERVED"
    phases+=("$name|$wall|$cpu|$served|$computed")
}

# Runs a command that compiles and writes the compiler cache's counts of its compiles to $PHASE_SERVED.
counted_compiles() {
    local hits_before misses_before hits misses status=0
    read -r hits_before misses_before < <(compiler_cache_counts)
    "$@" || status=$?
    read -r hits misses < <(compiler_cache_counts)
    echo "$((hits - hits_before)) $((misses - misses_before))" >"$PHASE_SERVED"
    return $status
}

# A phase that compiles: its name, then the command.
compile_phase() {
    local name=$1
    shift
    phase "$name" counted_compiles "$@"
}

# Each phase's wall and CPU seconds, CPU/2 (the wall time on two cores of a phase that keeps both
# busy) and the cold estimate; a phase's cost per piece of work is kept when it did enough to tell.
phases_report() {
    local entry
    for entry in "${phases[@]}"; do echo "$entry"; done | awk -F'|' -v jobs="$jobs" -v kept="$cold_costs" '
        BEGIN {
            while ((getline line < kept) > 0) { split(line, part, "|"); cost[part[1]] = part[2] }
            printf "%-26s %8s %8s %10s %12s  %s\n", "phase", "wall s", "CPU s", "2 cores s", "cold 2 cores", "cached"
        }
        {
            cold = $3
            note = ""
            if ($4 > 0) {
                if ($5 >= 20) each = $3 / $5
                else if ($1 in cost) each = cost[$1]
                else each = -1
                cold = each < 0 ? -1 : $3 + $4 * each
                note = sprintf("%d of %d", $4, $4 + $5)
            }
            if ($5 >= 20) cost[$1] = $3 / $5
            printf "%-26s %8.0f %8.0f %10.0f %12s  %s\n", $1, $2, $3, $3 / 2, cold < 0 ? "unknown" : sprintf("%.0f", cold / 2), note
            wall += $2; cpu += $3
            if (cold < 0) unknown = 1; else coldTotal += cold
        }
        END {
            printf "%-26s %8.0f %8.0f %10.0f %12s\n", "total (" jobs " cores here)", wall, cpu, cpu / 2,
                   unknown ? "unknown" : sprintf("%.0f", coldTotal / 2)
            printf "2-core estimate: %.1f min as this run went, %s cold\n", cpu / 120,
                   unknown ? "unknown" : sprintf("%.1f min", coldTotal / 120)
            for (name in cost) printf "%s|%s\n", name, cost[name] > kept ".new"
        }'
    [[ -f "$cold_costs.new" ]] && mv "$cold_costs.new" "$cold_costs"
}

phases_status() {
    return "$phases_failed"
}
