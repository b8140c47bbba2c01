#!/usr/bin/env bash
# Writes the bash completion of a command of the package (tavrin-widget or
# tavrin) from the built command's own help: the commands from `COMMAND --help`,
# each command's options from `COMMAND NAME --help`, and the values an option
# takes from the usage line (a|b|c), or files and directories for FILE and DIR.
#
#   make-bash-completion.sh BUILT_COMMAND OUTPUT
set -euo pipefail
command=$1
output=$2
program=$(basename "$command")
function=_${program//-/_}

commands=$("$command" --help | awk '/^Commands:/ { listed = 1; next } listed && /^  [a-z]/ { print $1 } listed && /^$/ { exit }')
if [[ -z $commands ]]; then
  echo "make-bash-completion: $command --help lists no commands" >&2
  exit 1
fi

usage_of() {
  awk '/^Usage:/ { on = 1 } on && /^$/ { exit } on' <<<"$1" | tr -s ' \n' ' '
}

# The values an option lists in a usage line ("--family small|medium|large").
choices_in() {
  grep -oE -- "$1 [a-z]+(\|[a-z]+)+" <<<"$2" | head -1 | cut -d' ' -f2 | tr '|' ' ' || true
}

declare -A helps
all_usages=
for name in $commands; do
  helps[$name]=$("$command" "$name" --help)
  all_usages+="$(usage_of "${helps[$name]}") "
done

# For one command: lines "case pattern) action ;;" completing each option's
# value. An option whose usage lists no values takes those another command's
# usage lists for the same option.
value_cases() {
  local name=$1 help=$2 usage option placeholder choices
  usage=$(usage_of "$help")
  while read -r option placeholder; do
    [[ -n $placeholder ]] || continue
    choices=$(choices_in "$option" "$usage")
    [[ -n $choices ]] || choices=$(choices_in "$option" "$all_usages")
    if [[ -n $choices ]]; then
      printf '      "%s %s") %s_words "%s" ;;\n' "$name" "$option" "$function" "$choices"
    elif [[ $placeholder == DIR ]]; then
      printf '      "%s %s") %s_paths -d ;;\n' "$name" "$option" "$function"
    elif [[ $placeholder == FILE ]]; then
      printf '      "%s %s") %s_paths -f ;;\n' "$name" "$option" "$function"
    else
      printf '      "%s %s") ;;\n' "$name" "$option"
    fi
  done < <(awk '/^Options:/ { on = 1; next } on && /^$/ { exit }
                on && /^  --[a-z-]+ [^ ]+  / { print $1, $2; next }
                on && /^  --[a-z-]+/ { print $1 }' <<<"$help")
}

options_of() {
  awk '/^Options:/ { on = 1; next } on && /^$/ { exit } on && /^  --[a-z-]+/ { print $1 }' <<<"$1" |
    sort -u | tr '\n' ' '
}

# The usage line's operands: what follows no option.
operands_of() {
  usage_of "$1" | sed -E 's/--[a-z-]+ [A-Za-z|]+//g'
}

# Whether the usage line names a FILE operand.
takes_file_operand() {
  operands_of "$1" | grep -qE '(^|[ [])FILE\]?( |$)'
}

# The words a first operand may be ("start|stop HABIT").
first_operand_choices() {
  operands_of "$1" | sed -E 's/^Usage: [^ ]+ [^ ]+ (\[OPTIONS\] )?//' |
    grep -oE '^[a-z]+(\|[a-z]+)+( |$)' | tr '|' ' ' | sed 's/ *$//' || true
}

option_lines=
value_lines=
operand_lines=
for name in $commands; do
  help=${helps[$name]}
  options="$(options_of "$help")"
  [[ $options == *--help* ]] || options+="--help"
  option_lines+=$(printf '\n    %s) options="%s" ;;' "$name" "${options% }")
  value_lines+=$'\n'$(value_cases "$name" "$help")
  choices=$(first_operand_choices "$help")
  if [[ -n $choices ]]; then
    operand_lines+=$(printf '\n    %s) ((COMP_CWORD != 2)) || %s_words "%s" ;;' "$name" "$function" "$choices")
  elif takes_file_operand "$help"; then
    operand_lines+=$(printf '\n    %s) %s_paths -f ;;' "$name" "$function")
  fi
done

cat >"$output" <<SCRIPT
# bash completion for ${program}, made from its --help by the build.

${function}_words() {
  mapfile -t COMPREPLY < <(compgen -W "\$1" -- "\$cur")
}

${function}_paths() {
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen "\$1" -- "\$cur")
}

${function}() {
  local cur=\${COMP_WORDS[COMP_CWORD]} prev=\${COMP_WORDS[COMP_CWORD - 1]} options
  COMPREPLY=()
  if ((COMP_CWORD == 1)); then
    ${function}_words "${commands//$'\n'/ } --help --version"
    return
  fi
  local name=\${COMP_WORDS[1]}
  case \$name in$option_lines
    *) return ;;
  esac
  if ((COMP_CWORD > 2)); then
    case "\$name \$prev" in$value_lines
      *) prev= ;;
    esac
    [[ -z \$prev ]] || return 0
  fi
  if [[ \$cur == -* ]]; then
    ${function}_words "\$options"
    return
  fi
  case \$name in$operand_lines
    *) ;;
  esac
}

complete -F ${function} ${program}
SCRIPT
