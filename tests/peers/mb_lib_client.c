/* A libmodbus master that reads and writes the simulator; exit code 0 when all checks pass.
 * usage: mb_lib_client tcp PORT | rtu DEVICE */
#include <errno.h>
#include <modbus.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Runs a fixed series of reads and writes over one libmodbus connection, TCP or serial. A failed
   check is printed and counted while the rest still run, and the count decides the exit code. */
static int failures = 0;

static void expect(const char* what, int ok)
{
    /* The caller's argument has already run the libmodbus call, so errno is read here before any
       other library call can change it. */
    if (!ok) {
        printf("%s failed: %s\n", what, modbus_strerror(errno));
        ++failures;
    }
}

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    modbus_t* ctx = strcmp(argv[1], "tcp") == 0 ? modbus_new_tcp("127.0.0.1", atoi(argv[2]))
                                                : modbus_new_rtu(argv[2], 9600, 'N', 8, 1);
    modbus_set_slave(ctx, 1);
    modbus_set_response_timeout(ctx, 20, 0); /* a busy machine may delay a reply by seconds */
    if (modbus_connect(ctx) < 0) {
        printf("cannot connect: %s\n", modbus_strerror(errno));
        return 2;
    }
    uint16_t regs[125];
    expect("identification", modbus_read_registers(ctx, 12, 5, regs) == 5 && regs[0] == 88
                                 && regs[1] == 111 && regs[2] == 118 && regs[4] == 1001);
    expect("write single", modbus_write_register(ctx, 1400, 4321) == 1);
    const uint16_t values[3] = {9, 8, 7};
    expect("write multiple", modbus_write_registers(ctx, 1402, 3, values) == 3);
    /* Register 1400 + i lands in regs[i], so the values written from 1402 are in regs[2] to
       regs[4]; 1401 was not written and goes unchecked. */
    expect("read back", modbus_read_registers(ctx, 1400, 5, regs) == 5 && regs[0] == 4321
                            && regs[2] == 9 && regs[3] == 8 && regs[4] == 7);
    expect("100 registers", modbus_read_registers(ctx, 1000, 100, regs) == 100);
    /* Passes only on the illegal-address exception; a timeout also returns -1 but sets another
       errno. */
    expect("hole", modbus_read_registers(ctx, 5000, 4, regs) == -1 && errno == EMBXILADD);
    modbus_set_slave(ctx, 2);
    expect("unit 2", modbus_read_registers(ctx, 16, 1, regs) == 1 && regs[0] == 1001);
    modbus_close(ctx);
    modbus_free(ctx);
    printf(failures ? "failed\n" : "done\n");
    return failures ? 1 : 0;
}
