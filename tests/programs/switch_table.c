/* switch statements that compile to jump tables: a small bytecode machine,
 * a dense character classifier and a state machine. */
#include "support/prog.h"

/* Opcodes are numbered densely from 0 to 16, so the switch in run can be one table indexed by the
   byte. */
enum { OP_PUSH, OP_ADD, OP_SUB, OP_MUL, OP_DUP, OP_SWAP, OP_DROP, OP_JNZ, OP_DEC,
       OP_OUT, OP_XOR, OP_SHL, OP_SHR, OP_NEG, OP_LOAD, OP_STORE, OP_HALT };

/* Interprets bytecode with a 32-entry stack, where sp points one past the top, and four registers.
   Each loop pass counts one step. Operands are the byte after the opcode: PUSH sign-extends it
   (-128..127), and LOAD and STORE use its low two bits as a register number. */
static s32 run(const u8 *code)
{
    s32 stack[32], regs[4] = {0, 0, 0, 0};
    int sp = 0, pc = 0;
    u32 steps = 0;
    for (;;) {
        steps++;
        u8 op = code[pc++];
        switch (op) {
        case OP_PUSH: stack[sp++] = (s8)code[pc++]; break;
        case OP_ADD: sp--; stack[sp - 1] += stack[sp]; break;
        case OP_SUB: sp--; stack[sp - 1] -= stack[sp]; break;
        case OP_MUL: sp--; stack[sp - 1] *= stack[sp]; break;
        case OP_DUP: stack[sp] = stack[sp - 1]; sp++; break;
        case OP_SWAP: { s32 t = stack[sp - 1]; stack[sp - 1] = stack[sp - 2]; stack[sp - 2] = t; break; }
        case OP_DROP: sp--; break;
        /* Pops the condition; pc already points past the offset byte. In s_prog the offset sits at
           index 25, so pc 26 - 18 = 8, the loop start. */
        case OP_JNZ: { s8 off = (s8)code[pc++]; if (stack[--sp]) pc += off; break; }
        case OP_DEC: stack[sp - 1]--; break;
        case OP_OUT: out_dec(stack[sp - 1]); out_char(' '); break;
        case OP_XOR: sp--; stack[sp - 1] ^= stack[sp]; break;
        case OP_SHL: stack[sp - 1] <<= 1; break;
        /* Arithmetic shift on s32: a negative value stays negative. */
        case OP_SHR: stack[sp - 1] >>= 1; break;
        case OP_NEG: stack[sp - 1] = -stack[sp - 1]; break;
        case OP_LOAD: stack[sp++] = regs[code[pc++] & 3]; break;
        case OP_STORE: regs[code[pc++] & 3] = stack[--sp]; break;
        /* Prints a newline and the step count, then returns the stack top, or 0 when the stack is
           empty. */
        case OP_HALT: out_nl(); out_kv("steps", (s32)steps); return sp ? stack[sp - 1] : 0;
        /* Any byte above OP_HALT ends the run with -1. */
        default: out_str("bad opcode\n"); return -1;
        }
    }
}

/* r0 = 10!, printing every partial product, then a few stack operations. */
static const u8 s_prog[] = {
    OP_PUSH, 1, OP_STORE, 0, OP_PUSH, 10, OP_STORE, 1,
    /* loop (offset 8) */
    OP_LOAD, 0, OP_LOAD, 1, OP_MUL, OP_DUP, OP_OUT, OP_DROP, OP_STORE, 0,
    OP_LOAD, 1, OP_DEC, OP_DUP, OP_STORE, 1, OP_JNZ, (u8)-18,
    OP_LOAD, 0, OP_PUSH, 3, OP_XOR, OP_SHL, OP_PUSH, (u8)-5, OP_SWAP, OP_SUB, OP_SHR,
    OP_NEG, OP_DUP, OP_ADD, OP_OUT, OP_HALT,
};

/* Gives every character a class from 0 to 7, used directly as an index into counts. Vowels are 1
   and consonants 2 to 5 by alphabet range, space is 6 and four punctuation marks are 7. Digits,
   capitals and everything else are 0. */
static int classify(char c)
{
    switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u': return 1;
    case 'b': case 'c': case 'd': case 'f': case 'g': case 'h': return 2;
    case 'j': case 'k': case 'l': case 'm': case 'n': return 3;
    case 'p': case 'q': case 'r': case 's': case 't': return 4;
    case 'v': case 'w': case 'x': case 'y': case 'z': return 5;
    case ' ': return 6;
    case '.': case ',': case '!': case '?': return 7;
    default: return 0;
    }
}

/* Names the states 0..5 of the machine in main; any other value prints "?". */
static const char *state_name(int s)
{
    switch (s) {
    case 0: return "idle";
    case 1: return "word";
    case 2: return "number";
    case 3: return "space";
    case 4: return "punct";
    case 5: return "other";
    default: return "?";
    }
}

int main(void)
{
    out_kv("vm result", run(s_prog));
    static const char text[] = "the quick brown fox, jumps over 12 lazy dogs! why? 7 8 9.";
    /* One counter per classify result, so 8 entries. */
    int counts[8] = {0};
    for (const char *p = text; *p; p++)
        counts[classify(*p)]++;
    for (int i = 0; i < 8; i++) {
        out_kv("class", i);
        out_kv("  count", counts[i]);
    }
    /* States: 1 letter, 2 digit, 3 space, 4 punctuation, 5 other. The start state 0 is never
       chosen for a character, so the first character always counts as a change. */
    int state = 0, changes = 0;
    u32 trail = 0;
    for (const char *p = text; *p; p++) {
        int next;
        char c = *p;
        switch (classify(c)) {
        case 1: case 2: case 3: case 4: case 5: next = 1; break;
        case 6: next = 3; break;
        case 7: next = 4; break;
        /* Class 0 mixes digits with everything else, so digits are picked out here by range. */
        default: next = (c >= '0' && c <= '9') ? 2 : 5; break;
        }
        if (next != state) {
            changes++;
            /* Packs each new state as a base-6 digit; states 1..5 fit. For example, the changes to
               1 and then 3 give 0*6+1 = 1, then 1*6+3 = 9. Longer trails wrap modulo 2^32. */
            trail = trail * 6u + (u32)next;
            state = next;
        }
    }
    out_kv("state changes", changes);
    out_kx("state trail", trail);
    /* The text ends with '.', so the final state is 4 and this prints "punct". */
    out_str(state_name(state));
    out_nl();
    return 0;
}
