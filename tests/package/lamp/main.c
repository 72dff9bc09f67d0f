/* lamp: switches the lamp made by velmora three times and prints the state it is in. */
#include <stdio.h>

#include "Events.h"
#include "Lamp.h"
#include "sme.h"

SME_APP_DEC(Lamp);

int main(void)
{
    static SME_ENGINE_CONTEXT_T context;
    int i;
    SmeInitEngine(&context);
    SmeActivateApp(SME_APP(Lamp), NULL);
    for (i = 0; i < 3; ++i) {
        SME_EVENT_T *event = SmeCreateIntEvent(EV_SWITCH, 0, 0, 0, SME_APP(Lamp));
        SmeDispatchEvent(event, SME_APP(Lamp));
        SmeDeleteEvent(event);
        printf("lamp: %s\n", SME_APP(Lamp)->currentState == On ? "On" : "Off");
    }
    SmeDeactivateApp(SME_APP(Lamp));
    return 0;
}
