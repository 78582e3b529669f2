# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for quenvor-cli: subcommands, options and their values.

_quenvor_cli() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}

    local subcommands="calc run expand forming subst lnsolv"
    local global="--set --param --answer --plot-image --plot-size --axis --timeout --data --data-sep --save-data --trust-file-settings --json --no-params --help --version"
    local fields="digit disp_form dgt_auto after ovwrite plt_add rd_buf sol_siz pn_buf
        grf_cnt redfnc_bf algbf_lng plt_siz pbf_siz path conf"

    # bash splits "--set digit=5" into "--set" "digit" "=" "5": a settings
    # value is a number or a path, nothing to offer.
    if [[ $cur == "=" || $prev == "=" ]]; then
        COMPREPLY=()
        return 0
    fi

    # The value of the option just typed.
    case $prev in
        --set)
            if [[ $cur == *=* ]]; then
                COMPREPLY=()
            else
                local f
                COMPREPLY=()
                for f in $fields; do
                    [[ $f == "$cur"* ]] && COMPREPLY+=("$f=")
                done
                compopt -o nospace 2>/dev/null
            fi
            return 0
            ;;
        --answer)
            COMPREPLY=($(compgen -W "ok cancel yes no" -- "$cur"))
            return 0
            ;;
        --axis)
            COMPREPLY=($(compgen -W "x= y1= y2=" -- "$cur"))
            compopt -o nospace 2>/dev/null
            return 0
            ;;
        --plot-image)
            local IFS=$'\n'
            COMPREPLY=($(compgen -f -X '!*.@([pP][nN][gG]|[sS][vV][gG])' -- "$cur") $(compgen -d -- "$cur"))
            compopt -o filenames 2>/dev/null
            return 0
            ;;
        --data-sep)
            COMPREPLY=($(compgen -W "comma blank" -- "$cur"))
            return 0
            ;;
        --data | --save-data)
            local IFS=$'\n'
            COMPREPLY=($(compgen -f -- "$cur"))
            compopt -o filenames 2>/dev/null
            return 0
            ;;
        --param | --vars | --copy | --timeout)
            COMPREPLY=()
            return 0
            ;;
    esac

    # The subcommand given so far, skipping option values.
    local i word sub=""
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        case $word in
            --set | --param | --answer | --vars | --copy | --plot-image | --plot-size | --axis | --timeout | --data | --data-sep | --save-data | =) ((i++)) ;;
            --) break ;;
            -*) ;;
            *)
                if [[ " $subcommands " == *" $word "* ]]; then
                    sub=$word
                    break
                fi
                ;;
        esac
    done

    local options=$global
    case $sub in
        forming | lnsolv) options+=" --vars" ;;
        subst) options+=" --copy --vars" ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ -z $sub ]]; then
        COMPREPLY=($(compgen -W "$subcommands" -- "$cur"))
    elif [[ $sub == run ]]; then
        # Expression-data files, whatever the case of their extension, and folders.
        local IFS=$'\n'
        COMPREPLY=($(compgen -f -X '!*.[sS][eE][qQ]' -- "$cur") $(compgen -d -- "$cur"))
        compopt -o filenames 2>/dev/null
    else
        COMPREPLY=()
    fi
}

complete -F _quenvor_cli quenvor-cli
