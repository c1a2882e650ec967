/* A libmodbus slave for the peer tests: holding register i holds (7 * i) mod 65536.
 * usage: mb_lib_server tcp PORT | rtu DEVICE */
#include <modbus.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { REGISTERS = 10000 };

static void serve(modbus_t* ctx, modbus_mapping_t* map)
{
    uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
    for (;;) {
        const int n = modbus_receive(ctx, query);
        if (n < 0)
            return; /* the client went away */
        if (n > 0)
            modbus_reply(ctx, query, n, map);
    }
}

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    modbus_mapping_t* map = modbus_mapping_new(0, 0, REGISTERS, 0);
    for (int i = 0; i < REGISTERS; ++i)
        map->tab_registers[i] = (uint16_t)(7 * i);
    if (strcmp(argv[1], "tcp") == 0) {
        modbus_t* ctx = modbus_new_tcp("127.0.0.1", atoi(argv[2]));
        const int listener = modbus_tcp_listen(ctx, 1);
        if (listener < 0)
            return 1;
        printf("ready\n");
        fflush(stdout);
        for (;;) {
            int s = listener;
            const int client = modbus_tcp_accept(ctx, &s);
            if (client < 0)
                return 1;
            serve(ctx, map);
            close(client); /* the listener stays open for the next client */
        }
    }
    modbus_t* ctx = modbus_new_rtu(argv[2], 9600, 'N', 8, 1);
    modbus_set_slave(ctx, 1);
    if (modbus_connect(ctx) < 0)
        return 1;
    printf("ready\n");
    fflush(stdout);
    uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
    for (;;) {
        const int n = modbus_receive(ctx, query);
        if (n > 0)
            modbus_reply(ctx, query, n, map);
    }
}
