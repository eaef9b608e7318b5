'''A UDisks2 service for the drive tests, loaded by python-dbusmock:

    python3 -m dbusmock --system --template udisks2_template.py -l LOG -p JSON

JSON describes the machine:

    {"drives": [{"name": "stick", "Removable": true, "MediaRemovable": false,
                 "ConnectionBus": "usb", "CanPowerOff": true,
                 "powerOffError": "", "ejectError": ""}],
     "blocks": [{"name": "sdb1", "drive": "stick", "filesystem": true,
                 "mountPoints": ["/media/stick"], "busy": 0, "unmountError": "",
                 "HintIgnore": false, "HintSystem": false, "mountPointsAsText": false}]}

Unmount answers DeviceBusy as many times as "busy" says, then unmounts (the
mount points empty); a non-empty "...Error" makes the call fail with that
message. Every Unmount, PowerOff and Eject is logged as "CALL <object> <method>"
so a test can see what was asked in which order. "ready" on stdout says the
objects are in place.
'''

import dbus

from dbusmock import mockobject

BUS_NAME = 'org.freedesktop.UDisks2'
MAIN_OBJ = '/org/freedesktop/UDisks2'
MAIN_IFACE = 'org.freedesktop.DBus.ObjectManager'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

MANAGER_IFACE = 'org.freedesktop.UDisks2.Manager'
DRIVE_IFACE = 'org.freedesktop.UDisks2.Drive'
BLOCK_IFACE = 'org.freedesktop.UDisks2.Block'
FS_IFACE = 'org.freedesktop.UDisks2.Filesystem'
ERROR = 'org.freedesktop.UDisks2.Error.'


def drive_path(name):
    return '/org/freedesktop/UDisks2/drives/' + name


def block_path(name):
    return '/org/freedesktop/UDisks2/block_devices/' + name


def byte_string(text):
    return dbus.Array([dbus.Byte(b) for b in text.encode('utf-8') + b'\0'], signature='y')


def fail(message, name='Failed'):
    raise dbus.exceptions.DBusException(message, name=ERROR + name)


def add_drive(mock, d):
    path = drive_path(d['name'])
    mock.AddObject(path, DRIVE_IFACE, {
        'Removable': dbus.Boolean(d.get('Removable', False)),
        'MediaRemovable': dbus.Boolean(d.get('MediaRemovable', False)),
        'MediaAvailable': dbus.Boolean(d.get('MediaAvailable', True)),
        'ConnectionBus': dbus.String(d.get('ConnectionBus', '')),
        'CanPowerOff': dbus.Boolean(d.get('CanPowerOff', False)),
        'Ejectable': dbus.Boolean(d.get('Ejectable', True)),
    }, [])
    obj = mockobject.objects[path]

    def power_off(self, _options):
        self.log(f'CALL {self.path} PowerOff')
        if not d.get('CanPowerOff', False):
            fail('Drive does not support power off')
        if d.get('powerOffError'):
            fail(d['powerOffError'])

    def eject(self, _options):
        self.log(f'CALL {self.path} Eject')
        if d.get('ejectError'):
            fail(d['ejectError'])

    obj.AddMethod(DRIVE_IFACE, 'PowerOff', 'a{sv}', '', power_off)
    obj.AddMethod(DRIVE_IFACE, 'Eject', 'a{sv}', '', eject)


def add_block(mock, b):
    path = block_path(b['name'])
    drive = drive_path(b['drive']) if b.get('drive') else '/'
    mock.AddObject(path, BLOCK_IFACE, {
        'Device': byte_string('/dev/' + b['name']),
        'Drive': dbus.ObjectPath(drive),
        'HintIgnore': dbus.Boolean(b.get('HintIgnore', False)),
        'HintSystem': dbus.Boolean(b.get('HintSystem', False)),
        'IdUsage': dbus.String('filesystem' if b.get('filesystem', True) else ''),
    }, [])
    if not b.get('filesystem', True):
        return
    obj = mockobject.objects[path]
    if b.get('mountPointsAsText'):  # a broken service: strings, not byte strings
        points = dbus.Array(b.get('mountPoints', []), signature='s')
    else:
        points = dbus.Array([byte_string(p) for p in b.get('mountPoints', [])], signature='ay')
    obj.AddProperties(FS_IFACE, {'MountPoints': points})
    state = {'busy': b.get('busy', 0)}

    def unmount(self, _options):
        self.log(f'CALL {self.path} Unmount')
        if b.get('unmountError'):
            fail(b['unmountError'])
        if state['busy'] > 0:
            state['busy'] -= 1
            fail(f'Error unmounting /dev/{b["name"]}: target is busy', 'DeviceBusy')
        self.props[FS_IFACE]['MountPoints'] = dbus.Array([], signature='ay')

    obj.AddMethod(FS_IFACE, 'Unmount', 'a{sv}', '', unmount)


def load(mock, parameters):
    mock.AddObject('/org/freedesktop/UDisks2/Manager', MANAGER_IFACE,
                   {'Version': dbus.String('2.9.4')}, [])
    for d in parameters.get('drives', []):
        add_drive(mock, d)
    for b in parameters.get('blocks', []):
        add_block(mock, b)
    print('ready', flush=True)
