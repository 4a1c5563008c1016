/* The same dialogue written the way it usually is, with C stdio: scanf for
 * each value, the rest of each line dropped with getchar, printf for each
 * text and result.  stdio buffers as it always does: a line at a time on a
 * terminal, so that each prompt shows before the wait for input, and in
 * large blocks into a pipe or file.  Built only to be measured against; it
 * stops where its input ends. */
#include <stdio.h>
#include <stdlib.h>

static float read_value(int drop_line_first) {
    float value;
    if (drop_line_first) {
        int c;
        while ((c = getchar()) != '\n' && c != EOF) {
        }
    }
    if (scanf("%f", &value) != 1) exit(0);
    return value;
}

int main(void) {
    printf("Created by: Kestrin. With Ideas From: Tolvane\n");
    printf("Please input x <enter> y <enter> \n");
    float offset_x = read_value(0);
    float offset_y = read_value(1);
    printf("Thank You\n");
    printf("\n\n Please input coordinates to compute, in same format as above:\n");
    for (;;) {
        float input_x = read_value(1);
        float input_y = read_value(1);
        input_x += offset_x;
        input_y += offset_y;
        printf("X = %f Y= %f \n", input_x, input_y);
        printf("\n\n Coordinates:\n");
    }
}
