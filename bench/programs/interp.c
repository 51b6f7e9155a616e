/* A stack-machine interpreter: one `switch` over 20 opcodes per step, running
 * a hashing loop written in its bytecode. */
#include "bench.h"

/* Runs a small stack machine: run dispatches one opcode per step from s_code, reads any operand
   from the byte after the opcode, keeps values on a 16-entry stack and reads and writes eight
   registers that live in main. Each round, main loads register 0 with the loop count, runs the
   bytecode to HALT and folds registers 1 to 3 into a digest, so the printed values depend on every
   executed step. */
enum { OP_PUSH, OP_LOAD, OP_STORE, OP_ADD, OP_SUB, OP_MUL, OP_AND, OP_OR, OP_XOR,
       OP_SHL, OP_SHR, OP_NOT, OP_DUP, OP_DROP, OP_SWAP, OP_INC, OP_DEC, OP_JNZ,
       OP_JMP, OP_HALT };

/* Loaded into register 0 as the number of passes through the loop at offset 8, which decrements it
   and repeats while it is nonzero. */
enum { STEPS_PER_UNIT = 4000 };

/* Jump operands are absolute byte offsets into the code. */
static const unsigned char s_code[] = {
    /*  0 */ OP_PUSH, 1, OP_STORE, 1,                       /* r1 = 1 */
    /*  4 */ OP_PUSH, 0, OP_STORE, 2,                       /* r2 = 0 */
    /*  8 */ OP_LOAD, 1, OP_DUP, OP_SHL, 5, OP_XOR,         /* loop: r1 ^= r1 << 5 */
    /* 14 */ OP_LOAD, 0, OP_ADD, OP_STORE, 1,               /*   r1 += r0 */
    /* 19 */ OP_LOAD, 1, OP_DUP, OP_SHR, 7, OP_XOR, OP_STORE, 1, /* r1 ^= r1 >> 7 */
    /* 27 */ OP_LOAD, 1, OP_PUSH, 3, OP_AND, OP_JNZ, 44,    /*   if (r1 & 3) == 0: */
    /* 34 */ OP_LOAD, 2, OP_LOAD, 1, OP_PUSH, 9, OP_MUL, OP_ADD, OP_STORE, 2, /* r2 += r1 * 9 */
    /* 44 */ OP_LOAD, 2, OP_NOT, OP_PUSH, 0x55, OP_OR, OP_LOAD, 3, OP_SWAP, OP_SUB,
    /* 54 */ OP_STORE, 3,                                   /*   r3 = (~r2 | 0x55) - r3 */
    /* 56 */ OP_LOAD, 2, OP_INC, OP_STORE, 2,               /*   r2++ */
    /* 61 */ OP_LOAD, 0, OP_DEC, OP_DUP, OP_STORE, 0, OP_JNZ, 8, /* while (--r0) */
    /* 69 */ OP_PUSH, 7, OP_DROP, OP_HALT,
};

/* Returns the stack depth at HALT, or 0xFFFF for an unknown opcode, and adds the count of
   dispatched opcodes, HALT included, to *steps. */
static w32 run(const unsigned char *code, w32 *regs, w32 *steps)
{
    w32 stack[16];
    int sp = 0, pc = 0;
    w32 n = 0;
    for (;;) {
        n++;
        switch (code[pc++]) {
        case OP_PUSH: stack[sp++] = code[pc++]; break;
        /* Register numbers are masked to 0..7 so any operand byte stays inside the eight
           registers. */
        case OP_LOAD: stack[sp++] = regs[code[pc++] & 7]; break;
        case OP_STORE: regs[code[pc++] & 7] = stack[--sp]; break;
        case OP_ADD: sp--; stack[sp - 1] += stack[sp]; break;
        case OP_SUB: sp--; stack[sp - 1] -= stack[sp]; break;
        case OP_MUL: sp--; stack[sp - 1] *= stack[sp]; break;
        case OP_AND: sp--; stack[sp - 1] &= stack[sp]; break;
        case OP_OR: sp--; stack[sp - 1] |= stack[sp]; break;
        case OP_XOR: sp--; stack[sp - 1] ^= stack[sp]; break;
        /* Shift counts are masked to 0..31 so no shift reaches the 32-bit width of w32. */
        case OP_SHL: stack[sp - 1] <<= code[pc++] & 31; break;
        case OP_SHR: stack[sp - 1] >>= code[pc++] & 31; break;
        case OP_NOT: stack[sp - 1] = ~stack[sp - 1]; break;
        case OP_DUP: stack[sp] = stack[sp - 1]; sp++; break;
        case OP_DROP: sp--; break;
        case OP_SWAP: { w32 t = stack[sp - 1]; stack[sp - 1] = stack[sp - 2]; stack[sp - 2] = t; break; }
        case OP_INC: stack[sp - 1]++; break;
        case OP_DEC: stack[sp - 1]--; break;
        /* Pops the condition; the target is an absolute byte offset, so JNZ 8 goes back to the
           loop head. */
        case OP_JNZ: { int to = code[pc++]; if (stack[--sp]) pc = to; break; }
        case OP_JMP: pc = code[pc]; break;
        case OP_HALT: *steps += n; return sp;
        default: *steps += n; return 0xFFFFu;
        }
    }
}

int main(void)
{
    w32 regs[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    w32 steps = 0, digest = 0, depth = 0;
    for (w32 round = 0; round < (w32)BENCH_SCALE; round++) {
        /* The bytecode resets registers 1 and 2 itself, but register 3 keeps its value from the
           previous round. */
        regs[0] = STEPS_PER_UNIT;
        /* OR-ing the depths lets a nonzero depth from any round show in the output. */
        depth |= run(s_code, regs, &steps);
        /* Rotating left by one before mixing keeps equal register values from different rounds
           from cancelling. */
        digest = (digest << 1 | digest >> 31) ^ regs[1] ^ regs[2] ^ regs[3];
    }
    out_kx("digest", digest);
    out_kx("steps", steps);
    out_kv("stack depth at halt", (s32)depth);
    return 0;
}
